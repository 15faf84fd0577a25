#pragma once

// What battle-lab relies on after its readers of logs and of tournament
// JSON have been given any bytes: a refused file comes with its one
// message, named at its start; an accepted one can be drawn. Shared by the
// fuzz targets and the test that replays their inputs: "" when all holds,
// else what does not. Other exceptions are left to escape, so that the
// fuzzer reports them as findings.

#include <cstdint>
#include <string>
#include <string_view>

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
  const int64_t lastTurn = log.turns.empty() ? 0 : log.turns.back().number;
  if (renderMatchPage(log, "resultia.txt", lastTurn).empty()) return "an empty page";
  if (logText(log).empty()) return "an empty text";
  for (const LoggedTurn& turn : log.turns) {
    if (turnText(log, turn.number).empty()) return "turn " + std::to_string(turn.number) + " empty";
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
