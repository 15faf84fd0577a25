#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "companion/logs/match_log.h"

// The log as UTF-8 text with LF line ends: every line, as terminalText
// shows it.
std::string logText(const MatchLog& log);

// The turn of that number. Throws std::out_of_range with a message naming
// the turns the log holds when it has no such turn.
const LoggedTurn& requireTurn(const MatchLog& log, int64_t number);

// Only turn number's lines, header to result line; throws as requireTurn.
std::string turnText(const MatchLog& log, int64_t number);
