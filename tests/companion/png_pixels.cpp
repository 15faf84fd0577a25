#include "png_pixels.h"

#include <png.h>

#include <cstring>
#include <unordered_set>

bool readPng(const std::string& path, PngPixels& pixels, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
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
    colours.insert(uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
  }
  return colours.size();
}
