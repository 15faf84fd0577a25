#pragma once

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"

// How each element is shown: its character (the log's spelling) and the
// colour of its cells on the pages, in element code order.
struct ElementStyle {
  const jp::Text* text;
  const char* cssClass;
  unsigned char red, green, blue;  // the cell's background
};

inline constexpr ElementStyle kElementStyles[kElementCount] = {
    {&jp::kSwordName, "sword", 0x8a, 0x8f, 0x9c}, {&jp::kFireName, "fire", 0xe0, 0x4a, 0x2f},
    {&jp::kWaterName, "water", 0x2f, 0x7f, 0xe0}, {&jp::kEarthName, "earth", 0xa8, 0x74, 0x2c},
    {&jp::kWindName, "wind", 0x3c, 0xb3, 0x5a},   {&jp::kWhiteName, "white", 0xf7, 0xf7, 0xf2},
};
