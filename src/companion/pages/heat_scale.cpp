/*
 * Turns a win rate into a colour by mixing two neighbouring classes of the scale, and judges by
 * the mix's relative luminance which text reads on it.
 */
#include "companion/pages/heat_scale.h"

#include <algorithm>
#include <cmath>

#include "companion/pages/page_numbers.h"

namespace {

// Colours darker than this relative luminance carry white text.
constexpr double kDarkLuminance = 0.3;

double linear(unsigned char channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

HeatColour heatColour(double rate) {
  const double position = std::clamp(rate, 0.0, 1.0) * (kHeatClasses - 1);
  // Capped at 9 so that below + 1 stays in the scale; a rate of 1 then gives t = 1. A rate of 0.25
  // gives position 2.5, halfway between classes 2 and 3.
  const int below = std::min(static_cast<int>(position), kHeatClasses - 2);
  const double t = position - below;
  const HeatColour& from = kHeatScale[below];
  const HeatColour& to = kHeatScale[below + 1];
  const auto mix = [t](unsigned char a, unsigned char b) {
    return static_cast<unsigned char>(std::lround(a + (b - a) * t));
  };
  return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

std::string cssColour(const HeatColour& colour) {
  return hexColour(colour.red, colour.green, colour.blue);
}

bool needsLightText(const HeatColour& colour) {
  const double luminance =
      0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
  return luminance < kDarkLuminance;
}
