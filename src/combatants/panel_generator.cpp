#include "combatants/panel_generator.h"

#include <cstddef>

namespace {

// The Lehmer generator that fills the first words: 16807 * word modulo
// 2^31 - 1, the remainder taken in [0, 2^31 - 1) also for the negative
// first word of a seed of 2^31 or more.
int32_t lehmerStep(int32_t word) {
  constexpr int64_t kMultiplier = PanelGenerator::kSeedingMultiplier;
  constexpr int64_t kModulus = PanelGenerator::kSeedingModulus;
  int64_t next = word * kMultiplier % kModulus;
  if (next < 0) next += kModulus;
  return static_cast<int32_t>(next);
}

}  // namespace

PanelGenerator::Words PanelGenerator::seedingWords(uint32_t seed) {
  Words words;
  // A seed of 0 would leave every word 0; it is taken as 1.
  int32_t word = seed == 0 ? 1 : static_cast<int32_t>(seed);
  words[0] = static_cast<uint32_t>(word);
  for (size_t i = 1; i < words.size(); ++i) {
    word = lehmerStep(word);
    words[i] = static_cast<uint32_t>(word);
  }
  return words;
}

PanelGenerator::PanelGenerator(uint32_t seed) : state_(seedingWords(seed)) {
  advance<false>(nullptr, kWarmUpDraws);
}
