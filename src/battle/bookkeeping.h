#pragma once

#include "battle/match_state.h"
#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "combatants/skill_list.h"

// Closes a resolved use: maintains the skill if it says so, counts the use,
// consumes a limited use and clears the choice. Inline: it closes every use.
inline void finishAction(Match& match, int user) {
  Combatant& self = match.fighters[user];
  SkillSlot& slot = activeSkillSlot(self);
  if (match.catalogue.SkillTable[slot.skill].keep == 1) {
    setKept(self, slot, 1);
    logPrint<jp::kKeptLine>(match.log);
  }
  // Counted before the use is consumed, while activeSlot still names the slot.
  recordUse(match.history, user, slot.skill, match.turn - 1);
  SkillFigures& figures = match.figures[user][slot.skill];
  figures.uses = addClamped(figures.uses, 1);
  if (slot.usesLeft != -1) consumeUse(self);  // most slots have no limit
  self.activeSlot = -1;
}

// Takes the poison collected during the turn from the combatant's hit points.
void applyPoison(BattleLog& log, Combatant& combatant);
