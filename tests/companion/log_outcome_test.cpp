// Who was defeated, read from the log alone, against the engine's own
// defeat flags: a small tournament of the example files played in memory,
// every log read back; the matches where the final hit points say otherwise
// than the flag (a tax that takes a side to 0 before a cure of speed 60
// restores it, a negative cure below 0 while its damage ends the match)
// among them.

#include "companion/logs/log_outcome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/run_battle.h"
#include "companion/logs/log_reader.h"
#include "log_test_support.h"

namespace {

using log_test_support::playInMemory;

RunFiles exampleFiles() {
  RunFiles files;
  EXPECT_TRUE(loadRunFiles(EXAMPLES_DIR, files));
  return files;
}

// As a tournament of 80 matches per ordered pair from seed 1000 plays them.
constexpr uint32_t kFirstSeed = 1000;
constexpr uint32_t kMatchesPerPair = 80;

TEST(LogOutcome, FollowsTheDefeatFlagInEveryMatchOfTheExamples) {
  const RunFiles files = exampleFiles();
  ASSERT_TRUE(files.catalogue);
  int flagBeyondHitPoints = 0;
  int defeats = 0;
  for (size_t first = 0; first < files.roster.size(); ++first) {
    for (size_t second = 0; second < files.roster.size(); ++second) {
      if (first == second) continue;
      for (uint32_t m = 0; m < kMatchesPerPair; ++m) {
        const uint32_t seed = kFirstSeed + m;
        SCOPED_TRACE("replay --seed " + std::to_string(seed) + " --pair " +
                     std::to_string(first + 1) + "," + std::to_string(second + 1));
        const auto played =
            playInMemory(*files.catalogue, files.roster[first], files.roster[second], seed);
        const MatchLog log = parseMatchLog(played.log, "resultia.txt");
        for (int side = 0; side < 2; ++side) {
          const SideResult& engine = played.result.sides[side];
          EXPECT_EQ(log.defeated(side), engine.defeated) << "side " << side;
          EXPECT_EQ(log.final[side].hp, engine.hp);
          if (engine.defeated != (engine.hp <= 0)) ++flagBeyondHitPoints;
          if (engine.defeated) ++defeats;
        }
      }
    }
  }
  // The flag and the hit points part in a few of these matches, or the
  // test would not tell the two rules apart.
  EXPECT_GE(flagBeyondHitPoints, 2);
  EXPECT_GT(defeats, 100);
}

// The two matches named where the page's mark went by the hit points.
TEST(LogOutcome, TellsTheFlagFromTheHitPoints) {
  const RunFiles files = exampleFiles();
  ASSERT_TRUE(files.catalogue);
  struct Case {
    uint32_t seed;
    size_t first, second;  // roster entries from 1
    bool defeated[2];
    bool hpAtOrBelowZero[2];
  };
  const Case cases[] = {
      // A tax takes the second side to -2; its full recovery of speed 60
      // follows in the same cycle, defeated.
      {1010, 1, 4, {false, true}, {false, false}},
      // The second side's negative cure takes it below 0 as its damage
      // defeats the first.
      {1001, 3, 4, {true, false}, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seed));
    const auto played = playInMemory(*files.catalogue, files.roster[c.first - 1],
                                     files.roster[c.second - 1], c.seed);
    const MatchLog log = parseMatchLog(played.log, "resultia.txt");
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(played.result.sides[side].defeated, c.defeated[side]);
      EXPECT_EQ(log.final[side].hp <= 0, c.hpAtOrBelowZero[side]);
      EXPECT_EQ(log.defeated(side), c.defeated[side]);
    }
  }
}

}  // namespace
