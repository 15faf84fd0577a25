/*
 * Renders a parsed log, or one turn of it, as text for a terminal. logText and turnText both
 * choose a range of lines for linesText, which passes each through terminalText.
 */
#include "companion/log_text.h"

#include <cstdio>
#include <stdexcept>

namespace {

// Both bounds are 1-based and inclusive; an empty log gives the range 1 to 0 and so an empty text.
std::string linesText(const MatchLog& log, uint64_t first, uint64_t last) {
  std::string text;
  for (uint64_t line = first; line <= last; ++line) {
    text += terminalText(log.lines[line - 1]);
    text += '\n';
  }
  return text;
}

}  // namespace

std::string terminalText(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(utf8[i]);
    char escape[8];
    if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      text += escape;
    } else if (byte == '\\') {
      text += "\\\\";
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // U+0080 to U+009F, written C2 80 to C2 9F.
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(utf8[i + 1]));
      text += escape;
      // The second byte is already part of the escape; without this step it would be copied as a
      // stray byte.
      ++i;
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

std::string logText(const MatchLog& log) { return linesText(log, 1, log.lines.size()); }

// The reference points into log, so it must not outlive it.
const LoggedTurn& requireTurn(const MatchLog& log, int64_t number) {
  if (number < 1 || number > static_cast<int64_t>(log.turns.size())) {
    throw std::out_of_range("the log has no turn " + std::to_string(number) +
                            " (it has turns 1 to " + std::to_string(log.turns.size()) + ")");
  }
  return log.turns[static_cast<size_t>(number - 1)];
}

std::string turnText(const MatchLog& log, int64_t number) {
  const LoggedTurn& turn = requireTurn(log, number);
  return linesText(log, turn.firstLine, turn.lastLine);
}
