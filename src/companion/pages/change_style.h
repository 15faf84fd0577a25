#pragma once

#include <string>

#include "companion/pages/page_numbers.h"
#include "companion/variants/paired_difference.h"

// How the pages of ablate and compare show a paired change: in points of
// percentage with its 95 % interval, and coloured by what the interval
// says: green for a rise whose interval excludes 0, red for a fall whose
// interval excludes 0, grey for a change the noise can explain.

inline constexpr const char* kRiseColour = "#1a9850";
inline constexpr const char* kFallColour = "#d73027";
inline constexpr const char* kNoiseColour = "#9e9e9e";

inline const char* changeColour(double change, bool significant) {
  if (!significant) return kNoiseColour;
  return change > 0 ? kRiseColour : kFallColour;
}

// The background of a table cell whose change is marked: a light tint of
// its colour; a change within the noise has none.
inline constexpr const char* kRiseTint = "#d9f0d3";
inline constexpr const char* kFallTint = "#fbd5d0";

inline const char* changeTint(double change, bool significant) {
  if (!significant) return "transparent";
  return change > 0 ? kRiseTint : kFallTint;
}

// "+4.2 [+1.3, +7.0]": a change and its interval, in points.
inline std::string changeText(double change, double low, double high) {
  return signedPoints(change) + " [" + signedPoints(low) + ", " + signedPoints(high) + "]";
}

// What the pages of ablate, compare and sweep add to the tables' look: a
// change and a rate on one line, a marked change in bold, the facts in two
// columns, and the charts' text.
inline constexpr const char* kFiguresStyle = R"(tr.significant td.change{font-weight:bold}
td.change span.mark{margin-left:.3em}
td.change,td.rate{white-space:nowrap} code.replay{white-space:nowrap}
tr.never-used{color:#888}
dl.facts dt{font-weight:bold;float:left;width:13em;clear:left} dl.facts dd{margin-left:14em}
svg text{font-size:12px;font-family:sans-serif}
)";
