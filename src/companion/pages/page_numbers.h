#pragma once

#include <string>

#include "companion/output/formatted_text.h"
#include "companion/tournament/wilson_interval.h"

// How the pages write their numbers. Rates of 0 to 1 are shown in percent
// and their changes in points, to one decimal; figures a test or a script
// reads back stand in data- attributes to six, and positions in a chart to
// two.

inline std::string fixedText(double value, int digits) { return formatted("%.*f", digits, value); }

// A position in a chart, in SVG units.
inline std::string position(double value) { return fixedText(value, 2); }

inline std::string percentText(double rate) { return fixedText(percent(rate), 1) + " %"; }

// "+4.2": a change of a rate, in points, its sign always written.
inline std::string signedPoints(double change) { return formatted("%+.1f", percent(change)); }

// "52.5 % [40.1, 64.6]": a rate and its 95 % interval.
inline std::string intervalText(const RateInterval& rate) {
  return percentText(rate.rate) + " [" + fixedText(percent(rate.low), 1) + ", " +
         fixedText(percent(rate.high), 1) + "]";
}

// "#1a9850": a colour of three channels of 0 to 255.
inline std::string hexColour(unsigned char red, unsigned char green, unsigned char blue) {
  return formatted("#%02x%02x%02x", red, green, blue);
}
