#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Where the log of one match goes.
//   File:   resultia.txt or any path: the bytes gathered in memory and handed
//           to the file in large blocks; a failed write or close is
//           remembered, so that the driver can report it.
//   Memory: the same bytes kept in a string (tests, fuzzers, batches that
//           look at logs).
//   None:   nothing is formatted at all; a match pays only for its play.
// In the file and memory kinds every line feed written becomes CR LF and all
// other bytes pass unchanged. Every kind counts the line feeds of the formats
// it is given (never of their arguments), so the count is the same whatever
// the sink.
enum class LogKind { None, File, Memory };

struct BattleLog {
  LogKind kind = LogKind::None;
  std::FILE* file = nullptr;  // File: the open file
  std::string memory;         // Memory: what was handed on so far
  bool failed = false;
  std::vector<char> pending;  // bytes not yet handed on
  size_t used = 0;            // bytes of pending in use
  uint64_t lines = 0;         // line feeds of the formats printed
};

// Makes log a file log: creates (or empties) the file at path. False when it
// cannot be created.
bool openBattleLog(BattleLog& log, const std::string& path);

// Makes log a memory log, empty.
void openMemoryLog(BattleLog& log);

// True unless the log goes nowhere: whether text for it is worth making.
inline bool formatsText(const BattleLog& log) { return log.kind != LogKind::None; }

// Writes one printf-style message.
void logPrint(BattleLog& log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Hands on what is pending and, for a file, closes it. False when any write
// or the close failed. A memory log's bytes are then all in memory.
bool closeBattleLog(BattleLog& log);
