/*
 * Turns raw input bytes into text fit for a message. readableText walks the bytes one character at
 * a time and escapes what fails to decode; readableMessage first undoes such escapes, then hands
 * the restored bytes to readableText.
 */
#include "companion/checks/readable_text.h"

#include <cstdio>

#include "companion/checks/roster_encoding.h"

namespace {

// The decoder's mark for bytes that are no character: U+FFFD in UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string escaped(unsigned char byte) {
  // Backslash, x, two hex digits and the closing null: byte 0x0A gives \x0A in five chars.
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

bool isHalfWidthKatakana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string readableText(ShiftJisDecoder& decoder, std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);
      i += 1;
      continue;
    }
    // Width 0 means no character can start here: a control byte, or a lead byte with nothing after
    // it. It is then escaped as one byte.
    const size_t width = isShiftJisLeadByte(byte) && i + 1 < bytes.size() ? 2
                         : isHalfWidthKatakana(byte)                      ? 1
                                                                          : 0;
    if (width > 0) {
      const std::string decoded = decoder.decode(bytes.substr(i, width));
      if (!decoded.empty() && decoded.find(kReplacement) == std::string::npos) {
        text += decoded;
        i += width;
        continue;
      }
    }
    // A pair that is no character is one broken character: both bytes are
    // shown as they are.
    const size_t shown = width == 2 ? 2 : 1;
    for (size_t k = 0; k < shown; ++k) text += escaped(static_cast<unsigned char>(bytes[i + k]));
    i += shown;
  }
  return text;
}

std::string readableMessage(ShiftJisDecoder& decoder, std::string_view message) {
  std::string bytes;
  for (size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '\\' && i + 3 < message.size() && message[i + 1] == 'x' &&
        hexDigit(message[i + 2]) >= 0 && hexDigit(message[i + 3]) >= 0) {
      bytes += static_cast<char>(hexDigit(message[i + 2]) * 16 + hexDigit(message[i + 3]));
      i += 3;
      continue;
    }
    bytes += message[i];
  }
  // The escapes are undone for the whole message before decoding, since a two-byte character spans
  // two of them: \x96\x68 must become 0x96 0x68 side by side.
  return readableText(decoder, bytes);
}
