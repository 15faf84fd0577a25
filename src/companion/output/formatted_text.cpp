/*
 * Writes printf-style text into a std::string: appendf adds to the caller's string and formatted
 * returns a new one, both through appendv, which tries a stack buffer first.
 */
#include "companion/output/formatted_text.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Most lines of a table fit here; a longer one is written again at its
// length.
constexpr size_t kLineBytes = 256;

void appendv(std::string& out, const char* format, va_list args) {
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  char line[kLineBytes];
  const int length = std::vsnprintf(line, sizeof line, format, args);
  // A length of 255 still fits with its terminating zero, 256 takes the second pass, and a
  // negative length, an error, appends nothing.
  if (length > 0 && static_cast<size_t>(length) < sizeof line) {
    out.append(line, static_cast<size_t>(length));
  } else if (length > 0) {
    const size_t start = out.size();
    // The extra byte holds the terminating zero that vsnprintf writes; the last resize cuts it
    // off.
    out.resize(start + static_cast<size_t>(length) + 1);
    std::vsnprintf(&out[start], static_cast<size_t>(length) + 1, format, again);
    out.resize(start + static_cast<size_t>(length));
  }
  va_end(again);
}

}  // namespace

void appendf(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  appendv(out, format, args);
  va_end(args);
}

std::string formatted(const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  appendv(out, format, args);
  va_end(args);
  return out;
}
