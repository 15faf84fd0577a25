#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/japanese_text.h"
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

// One argument of a message, as its conversion reads it.
union LogArgument {
  const char* text;  // %s
  int32_t number;    // %d
};
inline LogArgument logArgument(const char* text) { return LogArgument{.text = text}; }
inline LogArgument logArgument(int32_t number) { return LogArgument{.number = number}; }

// The line feeds of a text.
int64_t lineFeedsIn(const char* text);
inline int64_t lineFeedsOf(const char* text) { return lineFeedsIn(text); }
inline int64_t lineFeedsOf(int32_t) { return 0; }

// Writes one message of a prepared format; arguments holds one entry per
// conversion. Use logPrint.
void writeFormatted(BattleLog& log, const LogFormat& format, const LogArgument* arguments);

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
  const LogArgument arguments[sizeof...(Args) + 1] = {logArgument(args)..., LogArgument{}};
  writeFormatted(log, format, arguments);
}

// Writes a text as it is.
void logString(BattleLog& log, const char* text);

// Writes a text its caller made and knows to hold exactly lines line feeds:
// a log that goes nowhere counts them without the text, so for such a log
// the text need not be made at all.
void logMadeString(BattleLog& log, const char* text, int64_t lines);

// Hands on what is pending; a file log is then closed and put in place. False
// when any write or the close failed; the earlier log at the path is then
// left as it was. A memory log's bytes are then all in memory.
bool closeBattleLog(BattleLog& log);
