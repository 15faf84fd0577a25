// The colours of the pair matrix's win rates: ColorBrewer's PuOr classes at
// every tenth, mixed between, the nearer end beyond; lightness rising
// towards one half from both ends, so that the scale reads without hue.

#include "companion/pages/heat_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct ColourCase {
  double rate;
  const char* colour;
  bool lightText;
};

TEST(HeatScale, GivesEachRateItsColour) {
  const std::vector<ColourCase> cases = {
      {0, "#7f3b08", true},      {0.1, "#b35806", true},   {0.2, "#e08214", false},
      {0.3, "#fdb863", false},   {0.5, "#f7f7f7", false},  {0.55, "#e8e9f1", false},
      {0.7, "#b2abd2", false},   {0.8, "#8073ac", true},   {0.9, "#542788", true},
      {1, "#2d004b", true},      {0.05, "#994a07", true},  {-0.2, "#7f3b08", true},
      {1.7, "#2d004b", true},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.rate);
    const HeatColour colour = heatColour(c.rate);
    EXPECT_EQ(cssColour(colour), c.colour);
    EXPECT_EQ(needsLightText(colour), c.lightText);
  }
}

double luminance(const HeatColour& c) {
  const auto linear = [](unsigned char v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

TEST(HeatScale, GrowsLighterTowardsOneHalfFromBothEnds) {
  constexpr int kSteps = 100;
  for (int step = 1; step <= kSteps; ++step) {
    const double before = luminance(heatColour((step - 1) / static_cast<double>(kSteps)));
    const double now = luminance(heatColour(step / static_cast<double>(kSteps)));
    if (step <= kSteps / 2) {
      EXPECT_GT(now, before) << step;
    } else {
      EXPECT_LT(now, before) << step;
    }
  }
}

}  // namespace
