#pragma once

// What battle-lab relies on after its readers of logs and of tournament
// JSON have been given any bytes: a refused file comes with its one
// message, named at its start; an accepted one can be drawn (and a log
// read holds only what skill-battle can write, its text nothing a
// terminal would obey). Shared by the
// fuzz targets and the test that replays their inputs: "" when all holds,
// else what does not. Other exceptions are left to escape, so that the
// fuzzer reports them as findings.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "battle/match.h"
#include "companion/log_reader.h"
#include "companion/log_text.h"
#include "companion/match_page.h"
#include "companion/tournament_page.h"
#include "companion/tournament_reader.h"

namespace companion_invariants {

inline bool namedAtStart(std::string_view message, std::string_view name) {
  return message.size() > name.size() + 2 && message.substr(0, name.size()) == name &&
         message.substr(name.size(), 2) == ": ";
}

// What a log that was read holds stays within what skill-battle can
// write: 50 turns, 32-bit numbers, the rows its sense gives, kMaxSlots
// skills.
inline bool fits32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

inline std::string logBoundsFault(const MatchLog& log) {
  if (log.turns.empty() || log.turns.size() > static_cast<size_t>(kTurns)) return "turns";
  if (log.lines.size() > kMaxReadableLogLines || log.endLine > log.lines.size()) return "lines";
  for (const std::array<LoggedStatus, 2>* blocks : {&log.opening, &log.final}) {
    for (const LoggedStatus& block : *blocks) {
      if (!fits32(block.hp) || !fits32(block.maxHp) || !fits32(block.moves) ||
          !fits32(block.sense) || block.sense > kMaxSense) {
        return "a status block's numbers";
      }
      if (block.panels.size() != static_cast<size_t>(block.sense > 0 ? block.sense : 0)) {
        return "rows of panels";
      }
      if (block.skills.size() > static_cast<size_t>(kMaxSlots)) return "skills";
      if (!fits32(block.rumors) || !fits32(block.mirrors) || block.rumors < 0 ||
          block.mirrors < 0) {
        return "marks";
      }
    }
  }
  for (size_t t = 0; t < log.turns.size(); ++t) {
    const LoggedTurn& turn = log.turns[t];
    if (turn.number != static_cast<int32_t>(t + 1)) return "turn numbers";
    if (!fits32(turn.hp[0]) || !fits32(turn.hp[1])) return "a result line's hit points";
    for (const LogEvent& event : turn.events) {
      if (event.pattern == nullptr) return "an event of no pattern";
      for (const int64_t number : event.numbers) {
        if (!fits32(number)) return "an event's number";
      }
    }
  }
  return "";
}

// Text for a terminal holds no control byte but its line feeds (nor a C1
// control, C2 80 to C2 9F).
inline bool terminalSafe(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return false;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      return false;
    }
  }
  return true;
}

// The log is read, then drawn as `battle-lab view` does: the page with its
// last turn chosen, the whole text and every turn's text.
inline std::string logReadingFault(std::string_view bytes) {
  MatchLog log;
  try {
    log = parseMatchLog(bytes, "resultia.txt");
  } catch (const LogError& error) {
    return namedAtStart(error.what(), "resultia.txt") ? ""
                                                      : std::string("refused as ") + error.what();
  }
  const std::string bounds = logBoundsFault(log);
  if (!bounds.empty()) return "read beyond the bounds: " + bounds;
  const int64_t lastTurn = log.turns.empty() ? 0 : log.turns.back().number;
  if (renderMatchPage(log, "resultia.txt", lastTurn).empty()) return "an empty page";
  const std::string text = logText(log);
  if (text.empty()) return "an empty text";
  if (!terminalSafe(text)) return "a control character in the text";
  for (const LoggedTurn& turn : log.turns) {
    const std::string lines = turnText(log, turn.number);
    if (lines.empty()) return "turn " + std::to_string(turn.number) + " empty";
    if (!terminalSafe(lines)) return "a control character in turn " + std::to_string(turn.number);
  }
  return "";
}

// The tournament is read, then drawn as `battle-lab report` does.
inline std::string tournamentReadingFault(std::string_view text) {
  Tournament tournament;
  try {
    tournament = parseTournament(text, "tournament.json");
  } catch (const TournamentError& error) {
    return namedAtStart(error.what(), "tournament.json")
               ? ""
               : std::string("refused as ") + error.what();
  }
  if (renderTournamentPage(tournament, "tournament.json").empty()) return "an empty page";
  return "";
}

}  // namespace companion_invariants
