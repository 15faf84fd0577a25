#pragma once

#include <cstdint>
#include <vector>

#include "battle/match_result.h"
#include "catalogue/catalogue.h"
#include "combatants/battle_log.h"
#include "combatants/combatant.h"
#include "combatants/panel_generator.h"
#include "combatants/use_history.h"

// The state of one match and its bounds, shared by the match loop and the
// steps it calls (the checks before the use, the passes, the bookkeeping),
// which include this header and never the loop's own.

// The most selection cycles one turn may run; a catalogue that keeps a turn
// going for ever ends the turn here.
inline constexpr int kMaxSelectionCycles = 1000;

// The most lines one match's log may reach, counted as BattleLog::lines
// counts them (so the same for every kind of log); a real match writes a
// few thousand. A match that reaches it stops after the selection cycle in
// which it did, as after its last turn.
inline constexpr int kMaxLogLines = 250000;

// The state of one match: the catalogue it reads, the log it writes, its
// own panel generator, the two sides, the turn and the record of every use.
// Nothing of it is shared with another match but the catalogue, which no
// match changes. About 45 KB: keep it on the heap.
struct Match {
  Match(const Catalogue& catalogue, BattleLog& log, uint32_t seed)
      : catalogue(catalogue), log(log), generator(seed) {}

  const Catalogue& catalogue;
  BattleLog& log;
  PanelGenerator generator;
  Combatant fighters[2];
  int32_t turn = 0;  // the turn being played, from 1
  bool anyActed = false;
  UseHistory history{};
  std::vector<int32_t> boundedTurns;         // turns that reached kMaxSelectionCycles
  bool stoppedByLineBound = false;           // the log reached kMaxLogLines
  SkillFigures figures[2][kMaxSkills] = {};  // by side and catalogue skill
};

inline Combatant& opponentOf(Match& match, int index) { return match.fighters[1 - index]; }
