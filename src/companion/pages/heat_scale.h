#pragma once

#include <string>

// The colours of win rates in the tournament's pair matrix: the eleven
// classes of ColorBrewer's PuOr scale, orange for a rate of 0 through
// white at one half to purple at 1, one class every tenth. A diverging
// scale that readers with any common colour blindness tell apart (no red
// against green), whose lightness rises towards one half from both ends,
// so that how far a rate is from even reads in grey too.

struct HeatColour {
  unsigned char red, green, blue;
};

inline constexpr int kHeatClasses = 11;
inline constexpr HeatColour kHeatScale[kHeatClasses] = {
    {0x7f, 0x3b, 0x08}, {0xb3, 0x58, 0x06}, {0xe0, 0x82, 0x14}, {0xfd, 0xb8, 0x63},
    {0xfe, 0xe0, 0xb6}, {0xf7, 0xf7, 0xf7}, {0xd8, 0xda, 0xeb}, {0xb2, 0xab, 0xd2},
    {0x80, 0x73, 0xac}, {0x54, 0x27, 0x88}, {0x2d, 0x00, 0x4b}};

// The colour of a rate from 0 to 1 (beyond: the nearer end): a class's own
// at each tenth, mixed linearly between the two classes around it else.
HeatColour heatColour(double rate);

// "#rrggbb".
std::string cssColour(const HeatColour& colour);

// Whether text on the colour is to be white rather than dark, to be read.
bool needsLightText(const HeatColour& colour);
