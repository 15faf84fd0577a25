/*
 * Walks the bytes once, writing an escape, a doubled backslash or the byte itself, and looks one
 * byte ahead only after C2.
 */
#include "companion/text/terminal_text.h"

#include <cstdio>

std::string terminalText(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(utf8[i]);
    char escape[8];
    if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      text += escape;
    } else if (byte == '\\') {
      text += "\\\\";
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // U+0080 to U+009F, written C2 80 to C2 9F.
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(utf8[i + 1]));
      text += escape;
      ++i;
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}
