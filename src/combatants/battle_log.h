#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The one output stream of a match, on resultia.txt. Every line feed written
// becomes CR LF; all other bytes pass unchanged. Output is gathered in
// memory and written in large blocks; a failed write or close is remembered,
// so the driver can report it.
struct BattleLog {
  std::FILE* file = nullptr;
  bool failed = false;
  std::vector<char> pending;  // bytes not yet handed to the file
  size_t used = 0;            // bytes of pending in use
};

// Creates (or empties) the log at path. False when it cannot be created.
bool openBattleLog(BattleLog& log, const std::string& path);

// Writes one printf-style message.
void logPrint(BattleLog* log, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes what is pending and closes the log. False when any write or the
// close failed.
bool closeBattleLog(BattleLog& log);
