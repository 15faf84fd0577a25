#pragma once

// How each side is shown on the match page: the colour of its line, points
// and legend swatch in the chart and of the mark beside the lines of its
// actions, and the mark's text, so that a side reads without its colour.
struct SideStyle {
  const char* mark;
  unsigned char red, green, blue;
};

inline constexpr SideStyle kSideStyles[2] = {{"1", 0xc0, 0x39, 0x2b}, {"2", 0x1f, 0x5f, 0xa8}};
