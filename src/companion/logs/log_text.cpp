/*
 * Renders a log, or one turn of it, by joining a range of its stored lines; the turn lookup checks
 * the number before anything is indexed.
 */
#include "companion/logs/log_text.h"

#include <stdexcept>

#include "companion/text/terminal_text.h"

namespace {

std::string linesText(const MatchLog& log, uint64_t first, uint64_t last) {
  std::string text;
  for (uint64_t line = first; line <= last; ++line) {
    text += terminalText(log.lines[line - 1]);
    text += '\n';
  }
  return text;
}

}  // namespace

std::string logText(const MatchLog& log) { return linesText(log, 1, log.lines.size()); }

const LoggedTurn& requireTurn(const MatchLog& log, int64_t number) {
  // Compared as signed values, so zero and negatives are refused before the cast to size_t below
  // could wrap them.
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
