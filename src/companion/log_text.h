#pragma once

#include <cstdint>
#include <string>

#include "companion/log_reader.h"

// The log as UTF-8 text with LF line ends: every line.
std::string logText(const MatchLog& log);

// Only turn number's lines, header to result line. Throws std::out_of_range
// with a message naming the turns the log holds when it has no such turn.
std::string turnText(const MatchLog& log, int64_t number);
