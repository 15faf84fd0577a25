// Finding a log's seed: the reference matches' logs give back the seeds
// they were played with, first from the seconds around the file's time and
// otherwise from the whole range, and a log without panels says so.

#include "companion/logs/log_seed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "companion_support.h"
#include "test_support.h"

namespace {

using test_support::readFile;

struct Reference {
  MatchLog log;
  uint32_t seed;
};

Reference reference(int match) {
  const std::string folder =
      std::string(TEST_FIXTURES_DIR) + "/golden/match-" + std::to_string(match);
  return {readMatchLog(folder + "/resultia.txt"),
          static_cast<uint32_t>(std::stoul(readFile(folder + "/seed")))};
}

class ReferenceLogSeed : public ::testing::TestWithParam<int> {};

TEST_P(ReferenceLogSeed, IsFoundNearTheFileTime) {
  const Reference match = reference(GetParam());
  bool wholeRange = false;
  const LogSeeds found = findLogSeeds(match.log, int64_t{match.seed} + 5000, 2,
                                      {[&wholeRange] { wholeRange = true; }, {}});
  EXPECT_FALSE(found.noPanels);
  EXPECT_TRUE(found.nearModification);
  EXPECT_FALSE(wholeRange);
  EXPECT_NE(std::find(found.seeds.begin(), found.seeds.end(), match.seed), found.seeds.end());
  const std::vector<int8_t> panels = openingPanels(match.log);
  for (const uint32_t seed : found.seeds) EXPECT_TRUE(seedFits(seed, panels)) << seed;
}

// A file copied or touched long after its match: the day around its time
// holds no fitting seed, and the search goes on over the range given.
TEST_P(ReferenceLogSeed, IsFoundInTheWholeRangeWhenTheFileTimeIsOff) {
  const Reference match = reference(GetParam());
  int begins = 0;
  const LogSeeds found = findLogSeeds(match.log, 0, 3, {[&begins] { ++begins; }, {}},
                                      match.seed - 100000, match.seed + 100000);
  EXPECT_FALSE(found.nearModification);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(found.seeds, std::vector<uint32_t>{match.seed});
}

INSTANTIATE_TEST_SUITE_P(Matches, ReferenceLogSeed, ::testing::Range(1, 7));

TEST(LogSeed, PanelsInTheOrderTheyWereDrawn) {
  const Reference match = reference(1);
  const std::vector<int8_t> panels = openingPanels(match.log);
  const size_t rows = match.log.opening[0].panels.size() + match.log.opening[1].panels.size();
  ASSERT_EQ(panels.size(), rows * kColumns);
  // The second side's first panel follows all of the first side's rows.
  const size_t second = match.log.opening[0].panels.size() * kColumns;
  EXPECT_EQ(panels[second], static_cast<int8_t>(match.log.opening[1].panels[0][0]));
  EXPECT_EQ(panels[1], static_cast<int8_t>(match.log.opening[0].panels[0][1]));
}

TEST(LogSeed, ALogWithoutPanelsFitsEverySeed) {
  test_support::TempDir folder;
  const std::string path = companion_support::playMatch(folder, 0, "\x89\xCE", "\x90\x85");
  ASSERT_FALSE(path.empty());
  const LogSeeds found = findLogSeeds(readMatchLog(path), 0, 2);
  EXPECT_TRUE(found.noPanels);
  EXPECT_TRUE(found.seeds.empty());
}

}  // namespace
