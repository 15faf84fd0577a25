// The engine's signature: every catalogue and roster the repository ships,
// played with a fixed list of seeds, all logs (and exit statuses) folded into
// one hash. A change to the engine that moves this number changes what some
// match writes; a refactoring must leave it as it is. When a change of
// behaviour is intended, the new value is recorded here with the change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../../fuzz/match_input.h"
#include "battle/run_battle.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// The value of every input below with every seed below.
constexpr uint64_t kRecordedSignature = 0x408ECE184D150B16ULL;
// The value of the worst-case fixtures, recorded apart so that the value
// above stayed what it was when they were added.
constexpr uint64_t kRecordedWorstCaseSignature = 0xA12F05B4A2E90B8EULL;

struct Input {
  std::string label;
  std::string catalogue;
  std::string roster;
  int seeds;  // how many of the seed list this input plays
};

// Seeds chosen to cover the ends of the range and a spread in between.
std::vector<uint32_t> seedList() {
  std::vector<uint32_t> seeds = {0u,        1u,          2u,          12345u,
                                 20240601u, 2147483647u, 2147483648u, 4294967295u};
  uint32_t state = 0x9E3779B9u;
  while (seeds.size() < 200) {
    state = state * 1664525u + 1013904223u;
    seeds.push_back(state);
  }
  return seeds;
}

std::vector<Input> shippedInputs() {
  const std::string root = std::string(EXAMPLES_DIR) + "/..";
  std::vector<Input> inputs;
  auto folder = [&](const std::string& label, const std::string& path, int seeds) {
    inputs.push_back({label, readFile(path + "/Skills.xml"), readFile(path + "/chara.txt"), seeds});
  };
  folder("examples", root + "/examples", 200);
  inputs.push_back({"skills-100", readFile(root + "/bench/fixtures/skills-100.xml"),
                    readFile(root + "/bench/fixtures/chara-100.txt"), 200});
  // These two play without panels; their logs are large and the same for every seed.
  folder("flood", root + "/bench/fixtures/flood", 2);
  folder("runaway", root + "/bench/fixtures/runaway", 2);
  for (int m = 1; m <= 6; ++m) {
    folder("golden-" + std::to_string(m),
           std::string(TEST_FIXTURES_DIR) + "/golden/match-" + std::to_string(m), 200);
  }
  folder("program", std::string(TEST_FIXTURES_DIR) + "/program", 200);

  std::vector<std::filesystem::path> corpus;
  for (const auto& entry : std::filesystem::directory_iterator(root + "/fuzz/corpus/match")) {
    corpus.push_back(entry.path());
  }
  std::sort(corpus.begin(), corpus.end());
  for (const auto& path : corpus) {
    const std::string bytes = readFile(path.string());
    const match_input::Parts parts = match_input::split(bytes);
    inputs.push_back({"corpus-" + path.filename().string(), std::string(parts.catalogue),
                      std::string(parts.roster), 20});
  }
  return inputs;
}

// FNV-1a, 64 bits: simple, stable across platforms and builds.
void fold(uint64_t& hash, std::string_view bytes) {
  for (const unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 0x100000001B3ULL;
  }
}

// The catalogues made to drive the engine's hot paths to their bounds: a
// few seeds each, as every match of theirs is long.
std::vector<Input> worstCaseInputs() {
  const std::string root = std::string(EXAMPLES_DIR) + "/../bench/fixtures/";
  std::vector<Input> inputs;
  for (const char* name : {"tax-storm", "reversal-storm", "column-scan"}) {
    const std::string path = root + name;
    inputs.push_back({name, readFile(path + "/Skills.xml"), readFile(path + "/chara.txt"), 3});
  }
  return inputs;
}

// Plays every input with the first seeds of the list and folds label, seed,
// exit status and log into one hash; also gives the number of matches.
uint64_t signatureOf(const std::vector<Input>& inputs, int& matches) {
  const std::vector<uint32_t> seeds = seedList();
  uint64_t hash = 0xCBF29CE484222325ULL;
  TempDir folder;
  matches = 0;
  for (const Input& input : inputs) {
    EXPECT_FALSE(input.catalogue.empty()) << input.label;
    writeFile(folder.file("Skills.xml"), input.catalogue);
    writeFile(folder.file("chara.txt"), input.roster);
    for (int s = 0; s < input.seeds; ++s) {
      std::filesystem::remove(folder.file("resultia.txt"));
      const int status = runBattle(seeds[static_cast<size_t>(s)], folder.path().string());
      fold(hash, input.label);
      fold(hash, std::to_string(seeds[static_cast<size_t>(s)]) + ":" + std::to_string(status));
      fold(hash, readFile(folder.file("resultia.txt")));
      ++matches;
    }
  }
  return hash;
}

TEST(EngineSignature, EveryShippedInputWithTheSeedList) {
  int matches = 0;
  const uint64_t hash = signatureOf(shippedInputs(), matches);
  EXPECT_GT(matches, 2000);
  EXPECT_EQ(hash, kRecordedSignature) << "signature 0x" << std::hex << hash;
}

TEST(EngineSignature, EveryWorstCaseFixture) {
  int matches = 0;
  const uint64_t hash = signatureOf(worstCaseInputs(), matches);
  EXPECT_EQ(matches, 9);
  EXPECT_EQ(hash, kRecordedWorstCaseSignature) << "signature 0x" << std::hex << hash;
}

}  // namespace
