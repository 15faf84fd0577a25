#pragma once

#include "battle/match_state.h"
#include "catalogue/japanese_text.h"

// Fires the pitfall and tax triggers of the maintained slots of fighter
// holder against the actions chosen in this selection cycle.
void firePitfallsAndTaxes(Match& match, int holder);

// The same, inline for the many cycles in which the side maintains no
// trigger.
inline void runPitfallAndTax(Match& match, int holder) {
  if (!match.fighters[holder].keptTriggers.empty()) firePitfallsAndTaxes(match, holder);
}

// Marks sides at 0 hit points or below as defeated, then caps hit points.
inline void settleHitPoints(Match& match) {
  for (Combatant& fighter : match.fighters) {
    if (fighter.hp <= 0) fighter.defeated = true;
    if (fighter.hp > fighter.maxHp) fighter.hp = fighter.maxHp;
  }
}

// checkReflection out of line, for a side that chose and whose opponent
// holds a mirror.
void reflectIfReflectable(Match& match, int user);

// Turns fighter user's action back on itself when the opponent holds a
// mirror and the chosen skill can be reflected.
inline void checkReflection(Match& match, int user) {
  if (match.fighters[user].activeSlot != -1 && opponentOf(match, user).mirrors >= 1) {
    reflectIfReflectable(match, user);
  }
}

// Writes the use line of fighter user's chosen skill.
inline void announceUse(Match& match, int user) {
  Combatant& self = match.fighters[user];
  logPrint<jp::kUseLine>(match.log, nameOf(self),
                         skillName(match.catalogue, activeSkillSlot(self).skill));
}
