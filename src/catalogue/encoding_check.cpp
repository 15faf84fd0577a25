#include "catalogue/encoding_check.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// How far into the file an XML declaration is looked for.
constexpr size_t kDeclarationSearchBytes = 256;

bool startsWith(const char* data, size_t size, const char* prefix) {
  const size_t length = std::strlen(prefix);
  return size >= length && std::memcmp(data, prefix, length) == 0;
}

// The value of the encoding pseudo-attribute of the XML declaration at the
// start of data, "" when there is none.
std::string declaredEncoding(const char* data, size_t size) {
  if (!startsWith(data, size, "<?xml")) return std::string();
  const std::string head(data, size < kDeclarationSearchBytes ? size : kDeclarationSearchBytes);
  const size_t end = head.find("?>");
  const std::string declaration = head.substr(0, end);
  size_t at = declaration.find("encoding");
  if (at == std::string::npos) return std::string();
  at = declaration.find_first_of("\"'", at);
  if (at == std::string::npos) return std::string();
  const size_t close = declaration.find(declaration[at], at + 1);
  if (close == std::string::npos) return std::string();
  return declaration.substr(at + 1, close - at - 1);
}

bool sameIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the sequence that a lead byte starts, as the parser's decoder
// counts them: also the leads that can start no valid sequence (0xF5 to
// 0xFF) claim a length. 0 for a byte that starts nothing.
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  return 6;
}

}  // namespace

bool readAsUtf8(const char* data, size_t size) {
  if (startsWith(data, size, "\xEF\xBB\xBF")) return true;
  // Byte order marks of UTF-16 and UTF-32, and their forms without one.
  if (startsWith(data, size, "\xFE\xFF") || startsWith(data, size, "\xFF\xFE")) return false;
  if ((size > 0 && data[0] == '\0') || (size > 1 && data[1] == '\0')) return false;
  const std::string encoding = declaredEncoding(data, size);
  return encoding.empty() || sameIgnoringCase(encoding, "UTF-8") ||
         sameIgnoringCase(encoding, "UTF8");
}

size_t firstInvalidUtf8(const char* data, size_t size) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  size_t i = 0;
  while (i < size) {
    // Markup and the white space between elements are ASCII: eight bytes at
    // a time while no byte has its high bit set.
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    while (size - i >= sizeof(uint64_t)) {
      uint64_t eight;
      std::memcpy(&eight, bytes + i, sizeof eight);
      if ((eight & kHighBits) != 0) break;
      i += sizeof eight;
    }
    if (i >= size) break;
    const unsigned char lead = bytes[i];
    const size_t length = sequenceLength(lead);
    if (length == 1) {
      ++i;
      continue;
    }
    if (length == 0) return i;
    // The parser drops a sequence that the end of the input cuts short,
    // whatever its bytes; so does this check.
    if (i + length > size) return kNoInvalidByte;
    // The range of the second byte follows from the lead; the rest are
    // plain continuation bytes.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    if (length > 4 || lead > 0xF4) return i;
    if (bytes[i + 1] < low || bytes[i + 1] > high) return i;
    for (size_t k = 2; k < length; ++k) {
      if (!continuation(bytes[i + k])) return i;
    }
    i += length;
  }
  return kNoInvalidByte;
}

TextPosition positionOf(const char* data, size_t offset) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
  TextPosition position;
  for (size_t i = 0; i < offset; ++i) {
    const unsigned char byte = bytes[i];
    if (byte == '\n' || (byte == '\r' && (i + 1 >= offset || bytes[i + 1] != '\n'))) {
      position.line += 1;
      position.column = 1;
    } else if (byte == '\r') {
      // The CR of a CR LF: the LF ends the line.
    } else if (continuation(byte)) {
      // Counted with its lead byte.
    } else {
      // A four-byte sequence is two UTF-16 units.
      position.column += byte >= 0xF0 ? 2 : 1;
    }
  }
  return position;
}
