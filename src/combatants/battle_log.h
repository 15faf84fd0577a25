#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "combatants/log_file.h"

// The one output stream of a match, on resultia.txt. Every line feed written
// becomes CR LF; all other bytes pass unchanged. Output is gathered in
// memory and written in large blocks; the first failed write is remembered,
// so the driver can stop the match and report it, and nothing more is
// written after it.
struct BattleLog {
  LogFile file;
  bool failed = false;
  std::vector<char> pending;  // bytes not yet handed to the file
  size_t used = 0;            // bytes of pending in use
  // The line feeds in the formats of every message so far, never those in
  // its arguments: a count that does not depend on formatting, so that it is
  // the same wherever the log goes.
  int64_t lines = 0;
};

// Starts the log that will replace the one at path (see LogFile). False,
// with errno set, when it cannot be created.
bool openBattleLog(BattleLog& log, const std::string& path);

// Writes one printf-style message.
void logPrint(BattleLog* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes what is pending, closes the log and puts it in place. False when
// any write or the close failed; the earlier log at the path is then left
// as it was.
bool closeBattleLog(BattleLog& log);
