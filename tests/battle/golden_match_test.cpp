// Whole reference matches: each folder holds a catalogue, a roster, the seed
// the panels were drawn from and the battle log those rules give. Replaying
// the seed must reproduce the log byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/run_battle.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

class GoldenMatch : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenMatch, ReplaysByteForByte) {
  const std::string source = std::string(TEST_FIXTURES_DIR) + "/golden/" + GetParam();
  ASSERT_TRUE(std::filesystem::exists(source + "/seed")) << source;
  const uint32_t seed = static_cast<uint32_t>(std::stoul(readFile(source + "/seed")));

  TempDir folder;
  writeFile(folder.file("Skills.xml"), readFile(source + "/Skills.xml"));
  writeFile(folder.file("chara.txt"), readFile(source + "/chara.txt"));

  ASSERT_EQ(runBattle(seed, folder.path().string()), 0);
  const std::string expected = readFile(source + "/resultia.txt");
  const std::string actual = readFile(folder.file("resultia.txt"));
  ASSERT_EQ(actual.size(), expected.size());
  EXPECT_TRUE(actual == expected);
}

INSTANTIATE_TEST_SUITE_P(ReferenceMatches, GoldenMatch,
                         ::testing::Values("match-1", "match-2", "match-3", "match-4", "match-5",
                                           "match-6"));

}  // namespace
