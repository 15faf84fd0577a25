#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/japanese_text.h"
#include "catalogue/text.h"
#include "combatants/log_file.h"
#include "combatants/log_format.h"

// Where the log of one match goes.
//   File:   resultia.txt or any path: the bytes gathered in memory and handed
//           to a LogFile in large blocks, which puts the log in place only
//           once it is whole.
//   Memory: the same bytes kept in a string (tests, fuzzers, batches that
//           look at logs).
//   None:   nothing is formatted at all; a match pays only for its play.
// In the file and memory kinds every line feed written becomes CR LF and all
// other bytes pass unchanged. The first failed write is remembered, so the
// driver can stop the match and report it, and nothing more is written
// after it.
enum class LogKind { None, File, Memory };

struct BattleLog {
  LogKind kind = LogKind::None;
  LogFile file;        // File: where the bytes go
  std::string memory;  // Memory: what was handed on so far
  bool failed = false;
  std::vector<char> pending;  // bytes not yet handed on
  size_t used = 0;            // bytes of pending in use
  // The line feeds of every message so far, those of its texts included:
  // the lines of the log as written, counted the same wherever it goes, a
  // log that goes nowhere included.
  int64_t lines = 0;
};

// Makes log a file log that will replace the one at path (see LogFile).
// False, with errno set, when it cannot be created.
bool openBattleLog(BattleLog& log, const std::string& path);

// Makes log a memory log, empty.
void openMemoryLog(BattleLog& log);

// True unless the log goes nowhere: whether text for it is worth making.
inline bool formatsText(const BattleLog& log) { return log.kind != LogKind::None; }

// The line feeds of a text.
int64_t lineFeedsIn(const char* text);
inline int64_t lineFeedsOf(const char* text) { return lineFeedsIn(text); }
inline int64_t lineFeedsOf(const MeasuredText& text) { return text.measure.lineFeeds; }
inline int64_t lineFeedsOf(int32_t) { return 0; }

// The parts of writing a message that logPrint puts together; not for other
// callers.
namespace log_writing {

// Beyond the bytes asked for, room() leaves this many more, so that a copy
// in whole chunks may write past its end.
inline constexpr size_t kSlack = kLogCopyChunk;

// Hands on what is pending and makes the buffer hold bytes + kSlack.
void makeRoom(BattleLog& log, size_t bytes);

// Where the next bytes go, with room for bytes more and kSlack after them.
inline char* room(BattleLog& log, size_t bytes) {
  if (log.used + bytes + kSlack > log.pending.size()) makeRoom(log, bytes);
  return log.pending.data() + log.used;
}

// Whether a message may be written now; a file log that is not open fails.
inline bool writable(BattleLog& log) {
  if (log.kind == LogKind::File && !log.file.isOpen()) log.failed = true;
  return !log.failed;
}

// Room for a formatted integer: sign and ten digits.
inline constexpr size_t kIntegerBytes = 11;

// A text, its line feeds as CR LF and counted.
void appendText(BattleLog& log, const char* text);

// Writes an integer's digits at out, which has kIntegerBytes + kSlack bytes
// of room, and returns their end.
char* putAnyInteger(char* out, int32_t value);

// The two digits of every number from 0 to 99, in order.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Most numbers of a log (rights left, damage, tax) have one or two digits:
// those are written here, the others by putAnyInteger.
inline char* putInteger(char* out, int32_t value) {
  if (value >= 0 && value < 10) {
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  if (value >= 10 && value < 100) {
    std::memcpy(out, kDigitPairs + 2 * value, 2);
    return out + 2;
  }
  return putAnyInteger(out, value);
}

// Copies length bytes, where block <= length <= 2 * block, as two blocks
// of fixed size that overlap: no loop and no library call.
template <size_t block>
inline void copyTwoBlocks(char* out, const char* text, size_t length) {
  std::memcpy(out, text, block);
  std::memcpy(out + length - block, text + length - block, block);
}

// Copies length bytes, reading none beyond them: short texts (names, most
// of them) in two overlapping blocks.
inline void copyExactly(char* out, const char* text, size_t length) {
  constexpr size_t kSmall = 4;
  constexpr size_t kMedium = 2 * kSmall;
  constexpr size_t kLarge = 2 * kMedium;
  if (length >= kLarge && length <= 2 * kLarge) {
    copyTwoBlocks<kLarge>(out, text, length);
  } else if (length >= kMedium && length < kLarge) {
    copyTwoBlocks<kMedium>(out, text, length);
  } else if (length >= kSmall && length < kMedium) {
    copyTwoBlocks<kSmall>(out, text, length);
  } else if (length < kSmall) {
    for (size_t i = 0; i < length; ++i) out[i] = text[i];
  } else {
    std::memcpy(out, text, length);
  }
}

// A measured text without line feeds, at out.
inline char* putMeasured(char* out, const MeasuredText& text) {
  copyExactly(out, text.text, text.measure.length);
  return out + text.measure.length;
}

// Fixed piece number piece of the format at out: a copy of a length known
// when the program is compiled.
template <const LogFormat& format, size_t piece>
inline char* putPiece(char* out) {
  constexpr size_t start = piece == 0 ? 0 : format.pieceEnds[piece - 1];
  constexpr size_t length = format.pieceEnds[piece] - start;
  if constexpr (length > 0) std::memcpy(out, format.bytes + start, length);
  return out + length;
}

// The bytes pending end at out.
inline void usedUpTo(BattleLog& log, const char* out) {
  log.used = static_cast<size_t>(out - log.pending.data());
}

// Arguments whose bytes are known to be at most boundOf: measured texts
// and integers. A message with only such arguments, and no line feed in
// them, asks for room once and is copied piece after piece.
template <typename Arg>
inline constexpr bool kBounded = std::is_same_v<Arg, MeasuredText> || std::is_integral_v<Arg>;
inline size_t boundOf(const MeasuredText& text) { return text.measure.length; }
inline size_t boundOf(int32_t) { return kIntegerBytes; }

inline char* putArgument(char* out, const MeasuredText& text) { return putMeasured(out, text); }
inline char* putArgument(char* out, int32_t number) { return putInteger(out, number); }

template <const LogFormat& format, size_t... pieces, typename... Args>
inline char* putPieces(char* out, std::index_sequence<pieces...>, const Args&... args) {
  ((out = putPiece<format, pieces>(out), out = putArgument(out, args)), ...);
  return putPiece<format, sizeof...(Args)>(out);
}

// Any other message: each piece and argument asks for its own room, and a
// text's line feeds become CR LF as they are found.
inline void writeArgument(BattleLog& log, const char* text) { appendText(log, text); }
inline void writeArgument(BattleLog& log, const MeasuredText& text) {
  if (text.measure.lineFeeds != 0) {
    appendText(log, text.text);
  } else {
    usedUpTo(log, putMeasured(room(log, text.measure.length), text));
  }
}
inline void writeArgument(BattleLog& log, int32_t number) {
  usedUpTo(log, putInteger(room(log, kIntegerBytes), number));
}

template <const LogFormat& format, size_t piece>
inline void writePiece(BattleLog& log) {
  constexpr size_t length =
      format.pieceEnds[piece] - (piece == 0 ? 0 : format.pieceEnds[piece - 1]);
  usedUpTo(log, putPiece<format, piece>(room(log, length)));
}

// Each piece, then the argument of its conversion; the last piece after all.
template <const LogFormat& format, size_t... pieces, typename... Args>
inline void writePieces(BattleLog& log, std::index_sequence<pieces...>, const Args&... args) {
  ((writePiece<format, pieces>(log), writeArgument(log, args)), ...);
  writePiece<format, sizeof...(Args)>(log);
}

// One message into a log that keeps text, its fixed line feeds counted.
// Out of line, so that the callers, which mostly write into a log that goes
// nowhere, stay small.
template <const LogFormat& format, typename... Args>
[[gnu::noinline]] void writeMessage(BattleLog& log, Args... args) {
  log.lines += format.lines;
  if (!writable(log)) {
    log.lines += (int64_t{0} + ... + lineFeedsOf(args));
    return;
  }
  if constexpr ((kBounded<Args> && ...)) {
    if ((int64_t{0} + ... + lineFeedsOf(args)) == 0) {
      constexpr size_t fixedBytes = format.pieceEnds[format.conversionCount];
      char* const out = room(log, (fixedBytes + ... + boundOf(args)));
      usedUpTo(log, putPieces<format>(out, std::index_sequence_for<Args...>{}, args...));
      return;
    }
  }
  writePieces<format>(log, std::index_sequence_for<Args...>{}, args...);
}

}  // namespace log_writing

// Writes one message: the text's format with its %s and %d filled in, e.g.
//   logPrint<jp::kTurnHeader>(log, turn);
// A log that goes nowhere formats nothing and only counts the line feeds.
template <const jp::Text& text, typename... Args>
inline void logPrint(BattleLog& log, Args... args) {
  static constexpr const LogFormat& format = kPreparedFormat<text>;
  static_assert(format.accepts<Args...>(), "the arguments do not fit the format's %s and %d");
  if (log.kind == LogKind::None) {
    log.lines += format.lines + (int64_t{0} + ... + lineFeedsOf(args));
    return;
  }
  log_writing::writeMessage<format>(log, args...);
}

// Writes a text as it is.
void logString(BattleLog& log, const char* text);
void logString(BattleLog& log, const MeasuredText& text);

// Writes a text its caller made and knows to hold exactly lines line feeds:
// a log that goes nowhere counts them without the text, so for such a log
// the text need not be made at all.
void logMadeString(BattleLog& log, const char* text, int64_t lines);

// Hands on what is pending; a file log is then closed and put in place. False
// when any write or the close failed; the earlier log at the path is then
// left as it was. A memory log's bytes are then all in memory.
bool closeBattleLog(BattleLog& log);
