#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "companion/log_reader.h"

// The log as UTF-8 text with LF line ends: every line, as terminalText
// shows it.
std::string logText(const MatchLog& log);

// The turn of that number. Throws std::out_of_range with a message naming
// the turns the log holds when it has no such turn.
const LoggedTurn& requireTurn(const MatchLog& log, int64_t number);

// Only turn number's lines, header to result line; throws as requireTurn.
std::string turnText(const MatchLog& log, int64_t number);

// A line of UTF-8 made safe to print on a terminal: a control character
// (C0, DEL, C1), which a name may hold and a terminal would obey, is shown
// as an escape, \x1B for ESC and \u0085 for a C1 control; a backslash is
// doubled, so an escape is never mistaken for a name's own text. Every
// other character, the Japanese text of the log among them, is kept as it
// is.
std::string terminalText(std::string_view utf8);
