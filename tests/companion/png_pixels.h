#pragma once

// A PNG file decoded into 8-bit RGBA pixels (libpng's simplified API), and
// counts of colours in it, for checking screenshots.

#include <cstdint>
#include <string>
#include <vector>

// A rectangle of pixels: columns left to left + width - 1, rows top to
// top + height - 1 (clipped to the image where counted).
struct PixelBox {
  int64_t left = 0;
  int64_t top = 0;
  int64_t width = 0;
  int64_t height = 0;
};

struct PngPixels {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<unsigned char> rgba;  // width * height * 4 bytes, row by row

  // Pixels whose colour is exactly (red, green, blue).
  size_t count(unsigned char red, unsigned char green, unsigned char blue) const;

  // Pixels in box whose colour is exactly (red, green, blue).
  size_t countIn(const PixelBox& box, unsigned char red, unsigned char green,
                 unsigned char blue) const;

  // Pixels in box that are (red, green, blue) laid over white at some
  // coverage, as the edges of text drawn in that colour are: each channel
  // is the same share of the way from white to the colour, within
  // tolerance (0 to 1). Pixels less than a quarter of the way, which could
  // be any colour's faint edge, are left out; grey text over white gives
  // none of a colour's shades.
  size_t countShadesIn(const PixelBox& box, unsigned char red, unsigned char green,
                       unsigned char blue, double tolerance) const;

  // Different colours among the pixels.
  size_t distinctColours() const;
};

// False with error filled when the file is no readable PNG.
bool readPng(const std::string& path, PngPixels& pixels, std::string& error);
