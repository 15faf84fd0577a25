// The paired difference of win rates and its interval: worked examples by
// hand, the edges (no discordant match, every match discordant, no match),
// and the interval against the unpaired ones on the same matches.

#include "companion/variants/paired_difference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two independent 95 % intervals of the difference of two rates, as if the
// versions had played different matches: Wald's, and Newcombe's from the
// two Wilson intervals.
double unpairedWaldHalfWidth(uint64_t n, uint64_t baseWins, uint64_t variantWins) {
  const double base = static_cast<double>(baseWins) / static_cast<double>(n);
  const double variant = static_cast<double>(variantWins) / static_cast<double>(n);
  return kZ95 * std::sqrt(base * (1 - base) / static_cast<double>(n) +
                          variant * (1 - variant) / static_cast<double>(n));
}

double newcombeWidth(uint64_t n, uint64_t baseWins, uint64_t variantWins) {
  const RateInterval base = wilsonInterval(baseWins, n);
  const RateInterval variant = wilsonInterval(variantWins, n);
  const double low = std::hypot(variant.rate - variant.low, base.high - base.rate);
  const double high = std::hypot(variant.high - variant.rate, base.rate - base.low);
  return low + high;
}

struct WorkedCase {
  const char* what;
  uint64_t matches, baseWins, variantWins, baseOnly, variantOnly;
  double difference, low, high;
  bool significant;
};

// By hand, for n = 200, b = 5, c = 25: the difference is (25 - 5) / 200 =
// 0.1; (b + c) - (c - b)^2 / n = 30 - 400 / 200 = 28, so the standard error
// is sqrt(28) / 200 = 0.0264575 and the half width 1.959964 * 0.0264575 =
// 0.0518558: [0.0481442, 0.1518558], which excludes 0. For n = 100, b = 10,
// c = 20: 0.1 again, but 30 - 100 / 100 = 29, sqrt(29) / 100 = 0.0538516 and
// the half width 0.1055473: [-0.0055473, 0.2055473], which holds 0.
const WorkedCase kWorkedCases[] = {
    {"significant gain", 200, 80, 100, 5, 25, 0.1, 0.0481442, 0.1518558, true},
    {"gain within the noise", 100, 40, 50, 10, 20, 0.1, -0.0055473, 0.2055473, false},
    {"significant loss", 200, 100, 80, 25, 5, -0.1, -0.1518558, -0.0481442, true},
    // No discordant match: nothing changed, exactly, and the interval has no
    // width.
    {"the same outcomes", 500, 230, 230, 0, 0, 0, 0, 0, false},
    // Every match turned from a loss into a win: no spread at all.
    {"every match turned", 10, 0, 10, 0, 10, 1, 1, 1, true},
    {"no matches", 0, 0, 0, 0, 0, 0, 0, 0, false},
};

class PairedDifferenceWorked : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(PairedDifferenceWorked, GivesTheHandComputedInterval) {
  const WorkedCase& c = GetParam();
  const PairedDifference d =
      pairedDifference(c.matches, c.baseWins, c.variantWins, c.baseOnly, c.variantOnly);
  EXPECT_NEAR(d.difference, c.difference, 1e-12);
  EXPECT_NEAR(d.low, c.low, 1e-7);
  EXPECT_NEAR(d.high, c.high, 1e-7);
  EXPECT_EQ(d.significant, c.significant);
  EXPECT_LE(d.low, d.difference);
  EXPECT_GE(d.high, d.difference);
  if (c.matches > 0) {
    EXPECT_DOUBLE_EQ(d.variantRate - d.baseRate, d.difference);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PairedDifferenceWorked, ::testing::ValuesIn(kWorkedCases),
                         [](const ::testing::TestParamInfo<WorkedCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

// The same 200 matches: the base won 80, the variant 100, and only 30
// matches went differently. Taken as independent samples, the rates'
// intervals would be about twice as wide and would hardly exclude 0.
TEST(PairedDifference, IsNarrowerThanTheUnpairedIntervalsOnTheSameMatches) {
  const PairedDifference d = pairedDifference(200, 80, 100, 5, 25);
  const double paired = d.high - d.low;
  EXPECT_NEAR(paired, 0.1037115, 1e-6);
  EXPECT_NEAR(2 * unpairedWaldHalfWidth(200, 80, 100), 0.1940265, 1e-6);
  EXPECT_NEAR(newcombeWidth(200, 80, 100), 0.1922454, 1e-6);
  EXPECT_LT(paired, 0.6 * 2 * unpairedWaldHalfWidth(200, 80, 100));
  EXPECT_LT(paired, 0.6 * newcombeWidth(200, 80, 100));
}

// A bound never passes what the variant's rate can be: from 0 to 1.
TEST(PairedDifference, StaysWithinWhatTheRatesAllow) {
  const PairedDifference gain = pairedDifference(20, 1, 19, 0, 18);
  EXPECT_LE(gain.high, 1 - gain.baseRate);
  const PairedDifference loss = pairedDifference(20, 19, 1, 18, 0);
  EXPECT_GE(loss.low, -loss.baseRate);
  EXPECT_TRUE(gain.significant);
  EXPECT_TRUE(loss.significant);
}

}  // namespace
