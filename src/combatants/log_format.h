#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "catalogue/japanese_text.h"
#include "catalogue/text.h"

// Room for a prepared format: its conversions and its fixed bytes, line ends
// written as CR LF.
inline constexpr int kMaxLogConversions = 4;
inline constexpr size_t kMaxLogFormatBytes = 128;

// The log copies pieces in chunks of this many bytes, reading up to a chunk
// beyond a piece's end: a format's bytes are followed by that much room.
inline constexpr size_t kLogCopyChunk = 16;

// A message format made ready when the program is compiled: its fixed pieces
// with every line feed already written as CR LF, where each conversion falls
// between them, and how many line feeds the pieces hold. The log then copies
// pieces and converts arguments without looking at the format again. Only %s
// (a NUL-terminated text or a MeasuredText) and %d (a 32-bit integer) exist;
// a format with anything else, or with arguments of other kinds, does not
// compile.
struct LogFormat {
  consteval explicit LogFormat(const char* format) {
    size_t used = 0;
    for (const char* p = format; *p != '\0'; ++p) {
      if (*p == '%') {
        ++p;
        if (*p != 's' && *p != 'd') throw "a log format knows only %s and %d";
        if (conversionCount == kMaxLogConversions) throw "too many conversions for a log format";
        pieceEnds[conversionCount] = static_cast<uint16_t>(used);
        conversions[conversionCount++] = *p;
        continue;
      }
      // A byte takes at most two: a line feed becomes CR LF.
      if (used + 2 > kMaxLogFormatBytes) throw "a log format longer than kMaxLogFormatBytes";
      if (*p == '\n') {
        bytes[used++] = '\r';
        ++lines;
      }
      bytes[used++] = *p;
    }
    pieceEnds[conversionCount] = static_cast<uint16_t>(used);
  }

  // Whether arguments of these types fit the conversions, one for one.
  template <typename... Args>
  consteval bool accepts() const {
    const char given[] = {conversionFor<Args>()..., '\0'};
    if (static_cast<int>(sizeof...(Args)) != conversionCount) return false;
    for (int i = 0; i < conversionCount; ++i) {
      if (given[i] != conversions[i]) return false;
    }
    return true;
  }

  char bytes[kMaxLogFormatBytes + kLogCopyChunk] = {};
  // Piece i ends at pieceEnds[i] (and starts where piece i - 1 ended); the
  // argument of conversion i is written after piece i.
  uint16_t pieceEnds[kMaxLogConversions + 1] = {};
  char conversions[kMaxLogConversions] = {};
  int conversionCount = 0;
  int lines = 0;  // line feeds of the fixed pieces

 private:
  template <typename Arg>
  static consteval char conversionFor() {
    if constexpr (std::is_convertible_v<Arg, const char*> || std::is_same_v<Arg, MeasuredText>) {
      return 's';
    } else if constexpr (std::is_integral_v<Arg> &&
                         (std::is_signed_v<Arg> ? sizeof(Arg) <= sizeof(int32_t)
                                                : sizeof(Arg) < sizeof(int32_t))) {
      return 'd';
    } else {
      return '?';
    }
  }
};

// The prepared format of each text the log writes, made once per text.
template <const jp::Text& text>
inline constexpr LogFormat kPreparedFormat{text.sjis};
