/*
 * Cuts the input first and escapes afterwards, so 32 control bytes come out as 128 characters.
 */
#include "companion/text/text_excerpt.h"

std::string textExcerpt(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : text.substr(0, kMaxExcerptBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xf];
    }
  }
  // Exactly 32 bytes get no dots; 33 do.
  if (text.size() > kMaxExcerptBytes) out += "...";
  return out;
}
