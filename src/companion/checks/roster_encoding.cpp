#include "companion/checks/roster_encoding.h"

#include <cstdio>

#include "catalogue/encoding_check.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The separators of the roster's fields: blanks, tabs and line ends.
bool isSeparator(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' ||
         byte == '\f';
}

bool isShiftJisTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// True when every byte belongs to a Shift_JIS character: ASCII, a
// half-width katakana, or a lead byte with its trail byte.
bool isShiftJis(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) continue;
    if (!isShiftJisLeadByte(byte) || i + 1 == bytes.size() ||
        !isShiftJisTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
      return false;
    }
    ++i;
  }
  return true;
}

// The characters of Japanese text beyond ASCII: kana and CJK punctuation,
// the unified kanji, full-width and half-width forms, and the punctuation
// and symbol blocks that Japanese writing draws on.
bool isJapaneseTextCharacter(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x2000 && c <= 0x206F) ||
         (c >= 0x2190 && c <= 0x21FF) || (c >= 0x25A0 && c <= 0x26FF);
}

// For bytes that are valid UTF-8: true when every character beyond ASCII
// is one of Japanese text. A sequence cut short by the end is left out.
bool readsAsJapanese(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > bytes.size()) break;
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
    if (!isJapaneseTextCharacter(c)) return false;
    i += length;
  }
  return true;
}

// Line and byte of the line (both from 1) of the byte at offset; lines end
// at LF, as the roster reader counts them.
RosterPlace placeOf(std::string_view bytes, size_t offset) {
  RosterPlace place{1, 1};
  for (size_t i = 0; i < offset; ++i) {
    if (bytes[i] == '\n') {
      place.line += 1;
      place.column = 1;
    } else {
      place.column += 1;
    }
  }
  return place;
}

// The path as one word of a POSIX shell command.
std::string shellWord(const std::string& path) {
  bool plain = !path.empty();
  for (const char c : path) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '/' || c == '_' || c == '-' || c == '+' || c == ',';
    plain = plain && safe;
  }
  if (plain) return path;
  std::string word = "'";
  for (const char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Where a conversion of file goes before it replaces it: beside it, the
// name marked "-sjis" ("chara-sjis.txt").
std::string convertedName(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  const size_t dot = file.find_last_of('.');
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (!extension) return file + "-sjis";
  return file.substr(0, dot) + "-sjis" + file.substr(dot);
}

}  // namespace

EncodingJudgement judgeRosterEncoding(std::string_view bytes) {
  EncodingJudgement judgement;
  if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    const std::string_view rest = bytes.substr(kUtf8Mark.size());
    const bool utf8 = firstInvalidUtf8(rest.data(), rest.size()) == kNoInvalidByte;
    judgement.encoding = utf8 ? RosterEncoding::Utf8WithMark : RosterEncoding::MarkBeforeOther;
    judgement.place = RosterPlace{1, 1};
    return judgement;
  }
  size_t first = 0;
  while (first < bytes.size() && static_cast<unsigned char>(bytes[first]) < 0x80) ++first;
  if (first == bytes.size()) return judgement;
  if (firstInvalidUtf8(bytes.data(), bytes.size()) != kNoInvalidByte) return judgement;
  if (!isShiftJis(bytes) || readsAsJapanese(bytes)) {
    judgement.encoding = RosterEncoding::Utf8;
    judgement.place = placeOf(bytes, first);
  }
  return judgement;
}

void findLoneLeadBytes(std::string_view bytes,
                       const std::function<void(RosterPlace place, unsigned char byte)>& found) {
  RosterPlace place{1, 1};
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\n') {
      place.line += 1;
      place.column = 1;
      continue;
    }
    if (isShiftJisLeadByte(byte)) {
      const bool last = i + 1 == bytes.size();
      if (last || isSeparator(static_cast<unsigned char>(bytes[i + 1]))) {
        found(place, byte);
      } else if (isShiftJisTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
        // A trail byte is never a line end.
        ++i;
        place.column += 1;
      }
    }
    place.column += 1;
  }
}

std::string encodingProblem(RosterEncoding encoding, const std::string& file) {
  const std::string from = shellWord(file);
  const std::string to = shellWord(convertedName(file));
  const std::string replace = " > " + to + " && mv " + to + " " + from;
  switch (encoding) {
    case RosterEncoding::ShiftJis:
      break;
    case RosterEncoding::Utf8:
      return "the file is in UTF-8, but skill-battle reads it as Shift_JIS (CP932): its "
             "shortnames would name no skill and its names print garbled; convert it with: "
             "iconv -f UTF-8 -t CP932 " +
             from + replace;
    case RosterEncoding::Utf8WithMark:
      return "the file begins with a UTF-8 byte order mark (EF BB BF) and is in UTF-8, but "
             "skill-battle reads it as Shift_JIS (CP932), the mark as part of the count; "
             "convert it without the mark with: tail -c +4 " +
             from + " | iconv -f UTF-8 -t CP932" + replace;
    case RosterEncoding::MarkBeforeOther:
      return "the file begins with a UTF-8 byte order mark (EF BB BF), which skill-battle reads "
             "as part of the count; remove it with: tail -c +4 " +
             from + replace;
  }
  return std::string();
}

std::string loneLeadByteProblem(unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", byte);
  return std::string("byte ") + hex +
         " ends the field, but it is the first byte of a double-byte Shift_JIS character, whose "
         "second byte is missing (is the file cut inside a character?): complete the character "
         "or remove the byte";
}
