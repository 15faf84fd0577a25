#pragma once

// A PNG file decoded into 8-bit RGBA pixels (libpng's simplified API), and
// counts of colours in it, for checking screenshots.

#include <cstdint>
#include <string>
#include <vector>

struct PngPixels {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<unsigned char> rgba;  // width * height * 4 bytes, row by row

  // Pixels whose colour is exactly (red, green, blue).
  size_t count(unsigned char red, unsigned char green, unsigned char blue) const;

  // Different colours among the pixels.
  size_t distinctColours() const;
};

// False with error filled when the file is no readable PNG.
bool readPng(const std::string& path, PngPixels& pixels, std::string& error);
