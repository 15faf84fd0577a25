#pragma once

#include <cstdint>
#include <string>

#include "battle/use_history.h"
#include "combatants/battle_log.h"
#include "combatants/combatant.h"

// The speed levels at which chosen skills resolve, from the first down.
inline constexpr int kFirstSpeedLevel = 60;
inline constexpr int kLastSpeedLevel = -40;
inline constexpr int kSpeedStep = 5;

// The most selection cycles one turn may run; a catalogue that keeps a turn
// going for ever ends the turn here.
inline constexpr int kMaxSelectionCycles = 1000;

// The most lines one match's log may reach, counted as BattleLog::lines
// counts them; a real match writes a few thousand. A match that reaches it
// stops after the selection cycle in which it did, as after its last turn.
inline constexpr int kMaxLogLines = 250000;

// The state of one match: the two sides, the log they write to, the turn
// and the record of every use.
struct Match {
  Combatant fighters[2];
  BattleLog* log = nullptr;
  int32_t turn = 0;
  bool anyActed = false;
  UseHistory history;
};

inline Combatant& opponentOf(Match& match, int index) { return match.fighters[1 - index]; }

// Plays turns 1 to 50 on two combatants already set up, then writes the end
// line and both status blocks. Notices about the bounded selection cycles
// and the bounded log go to standard error. A log that can no longer be
// written stops the match at once, without its end.
void playMatch(Match& match);

// The whole program run in folder: reads Skills.xml and chara.txt there,
// plays one match with the panels drawn from seed and writes resultia.txt.
// Returns the exit status. A run that fails leaves an earlier resultia.txt
// as it was, also when memory runs out.
int runBattle(uint32_t seed, const std::string& folder);
