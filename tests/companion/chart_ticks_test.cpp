// The ticks of the match page's chart: hit points at round values, 1, 2 or
// 5 times a power of ten apart, covering every value shown; turns every
// one, or every fifth when there are many.

#include "companion/pages/chart_ticks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct HpCase {
  int64_t least, most;
  AxisTicks expected;
};

TEST(ChartTicks, HitPointsAtRoundValuesCoveringTheRange) {
  const std::vector<HpCase> cases = {
      {0, 1, {0, 1, 1}},
      {0, 7, {0, 7, 1}},
      {0, 10, {0, 10, 1}},
      {0, 11, {0, 12, 2}},
      {0, 100, {0, 100, 10}},
      {0, 101, {0, 120, 20}},
      {0, 160, {0, 160, 20}},
      // The page's old ticks were 160, 124, 89, 54, 19, -16.
      {-16, 160, {-20, 160, 20}},
      {-99, 160, {-100, 200, 50}},
      {-50, 0, {-50, 0, 5}},
      {100, 160, {100, 160, 10}},
      {-7, -3, {-7, -3, 1}},
      {5, 5, {5, 6, 1}},
      {0, 2147483647, {0, 2500000000, 500000000}},
      {-2147483648, 2147483647, {-2500000000, 2500000000, 500000000}},
  };
  for (const HpCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.least) + " to " + std::to_string(c.most));
    const AxisTicks ticks = hpTicks(c.least, c.most);
    EXPECT_EQ(ticks.low, c.expected.low);
    EXPECT_EQ(ticks.high, c.expected.high);
    EXPECT_EQ(ticks.step, c.expected.step);
    EXPECT_LE((ticks.high - ticks.low) / ticks.step, kMaxHpIntervals);
  }
}

TEST(ChartTicks, TurnsEveryOneOrEveryFifth) {
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {1, 1}, {13, 1}, {kMaxTurnsTickedEach, 1}, {kMaxTurnsTickedEach + 1, 5}, {50, 5}};
  for (const auto& [lastTurn, step] : cases) {
    EXPECT_EQ(turnTickStep(lastTurn), step) << lastTurn;
  }
}

// Drawn small, an axis of more than five intervals labels every other
// tick, the even multiples of its step (0 among them).
TEST(ChartTicks, LabelEveryOtherTickOfACrowdedAxisWhenSmall) {
  struct Case {
    int64_t value, step, intervals;
    bool labelled;
  };
  const std::vector<Case> cases = {
      {20, 20, 5, true},
      {20, 20, 9, false},
      {40, 20, 9, true},
      {0, 20, 9, true},
      {-20, 20, 9, false},
      {-40, 20, 9, true},
      {5, 5, 10, false},
      {10, 5, 10, true},
      {13, 1, 13, false},
      {14, 1, 14, true},
      {3, 1, kMaxNarrowIntervals, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(labelledWhenNarrow(c.value, c.step, c.intervals), c.labelled)
        << c.value << " of " << c.intervals << " steps of " << c.step;
  }
}

}  // namespace
