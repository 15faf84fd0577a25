#include "combatants/panel_generator.h"

#include <cstddef>

namespace {

// Draws thrown away after seeding, so that the first value no longer
// resembles the seed.
constexpr int kWarmUpDraws = 310;

// The Lehmer generator that fills the first words: 16807 * word mod
// (2^31 - 1), by Schrage's method so that nothing overflows 32 bits.
int32_t lehmerStep(int32_t word) {
  constexpr int32_t kQuotient = 127773;
  constexpr int32_t kRemainder = 2836;
  constexpr int32_t kMultiplier = 16807;
  constexpr int32_t kModulus = 2147483647;
  const int32_t hi = word / kQuotient;
  const int32_t lo = word % kQuotient;
  int32_t next = kMultiplier * lo - kRemainder * hi;
  if (next < 0) next += kModulus;
  return next;
}

}  // namespace

PanelGenerator::PanelGenerator(uint32_t seed) {
  // A seed of 0 would leave every word 0; it is taken as 1.
  int32_t word = seed == 0 ? 1 : static_cast<int32_t>(seed);
  state_[0] = static_cast<uint32_t>(word);
  for (int i = 1; i < kDegree; ++i) {
    word = lehmerStep(word);
    state_[static_cast<size_t>(i)] = static_cast<uint32_t>(word);
  }
  for (int i = 0; i < kWarmUpDraws; ++i) next();
}
