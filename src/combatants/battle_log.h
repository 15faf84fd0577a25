#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "combatants/log_file.h"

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
  // The line feeds in the formats of every message so far, never those in
  // its arguments: a count that does not depend on formatting, so that it is
  // the same wherever the log goes, a log that goes nowhere included.
  int64_t lines = 0;
};

// Makes log a file log that will replace the one at path (see LogFile).
// False, with errno set, when it cannot be created.
bool openBattleLog(BattleLog& log, const std::string& path);

// Makes log a memory log, empty.
void openMemoryLog(BattleLog& log);

// True unless the log goes nowhere: whether text for it is worth making.
inline bool formatsText(const BattleLog& log) { return log.kind != LogKind::None; }

// Writes one printf-style message.
void logPrint(BattleLog& log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Hands on what is pending; a file log is then closed and put in place. False
// when any write or the close failed; the earlier log at the path is then
// left as it was. A memory log's bytes are then all in memory.
bool closeBattleLog(BattleLog& log);
