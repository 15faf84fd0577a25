/*
 * Decodes a PNG into memory through libpng and counts its pixels by colour. readPng must have
 * returned true before the counts mean anything, since they read the size and bytes it fills in.
 * The whole-image counts step through the bytes four at a time, while the two box counts share
 * forEachIn, which clips the box and hands each pixel to a lambda. Alpha is never compared.
 */
#include "png_pixels.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace {

// The least share of the way from white to a colour that tells it.
constexpr double kFaintestShade = 0.25;

// Calls visit with the RGBA bytes of every pixel of box inside the image.
template <typename Visit>
void forEachIn(const PngPixels& pixels, const PixelBox& box, Visit visit) {
  // Signed 64-bit edges let a box start left of or above the image: with left -5 and width 10,
  // columns 0 to 4 are visited. A box wholly outside visits nothing.
  const int64_t left = std::max<int64_t>(0, box.left);
  const int64_t top = std::max<int64_t>(0, box.top);
  const int64_t right = std::min<int64_t>(pixels.width, box.left + box.width);
  const int64_t bottom = std::min<int64_t>(pixels.height, box.top + box.height);
  for (int64_t row = top; row < bottom; ++row) {
    for (int64_t column = left; column < right; ++column) {
      visit(&pixels.rgba[static_cast<size_t>((row * pixels.width + column) * 4)]);
    }
  }
}

}  // namespace

bool readPng(const std::string& path, PngPixels& pixels, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  // Set between the two libpng calls, this makes it convert palette and grey files too, so four
  // bytes a pixel always holds.
  image.format = PNG_FORMAT_RGBA;
  pixels.width = image.width;
  pixels.height = image.height;
  pixels.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

size_t PngPixels::count(unsigned char red, unsigned char green, unsigned char blue) const {
  size_t found = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (rgba[i] == red && rgba[i + 1] == green && rgba[i + 2] == blue) ++found;
  }
  return found;
}

size_t PngPixels::distinctColours() const {
  std::unordered_set<uint32_t> colours;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    // The three bytes fill separate bits, so different colours never share a key: (1, 2, 3) gives
    // 0x010203.
    colours.insert(uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
  }
  return colours.size();
}

size_t PngPixels::countIn(const PixelBox& box, unsigned char red, unsigned char green,
                          unsigned char blue) const {
  size_t found = 0;
  forEachIn(*this, box, [&](const unsigned char* p) {
    if (p[0] == red && p[1] == green && p[2] == blue) ++found;
  });
  return found;
}

size_t PngPixels::countShadesIn(const PixelBox& box, unsigned char red, unsigned char green,
                                unsigned char blue, double tolerance) const {
  const unsigned char colour[3] = {red, green, blue};
  size_t found = 0;
  forEachIn(*this, box, [&](const unsigned char* p) {
    // The share of the way from white to the colour, by the channel that
    // moves most; every channel must agree with it.
    int widest = 0;
    for (int c = 1; c < 3; ++c) {
      if (colour[c] < colour[widest]) widest = c;
    }
    if (colour[widest] == 0xff) return;
    // For red (255, 0, 0) widest is green. A pixel (255, 128, 128) has share 127 / 255, about 0.5,
    // and fits; grey (128, 128, 128) has the same share but should have red 255, so a small
    // tolerance rejects it.
    const double share = (0xff - p[widest]) / static_cast<double>(0xff - colour[widest]);
    if (share < kFaintestShade) return;
    for (int c = 0; c < 3; ++c) {
      const double expected = 0xff - share * (0xff - colour[c]);
      if (std::abs(p[c] - expected) > tolerance * 0xff) return;
    }
    ++found;
  });
  return found;
}
