#include "battle/bookkeeping.h"

#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "combatants/skill_list.h"

void finishAction(Match& match, int user) {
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

void applyPoison(BattleLog& log, Combatant& combatant) {
  const int32_t damage = combatant.poisonDamage;
  if (damage <= 0) return;
  combatant.hp = addClamped(combatant.hp, -static_cast<int64_t>(damage));
  if (combatant.hp <= 0) combatant.defeated = true;
  logPrint<jp::kPoisonLine>(log, nameOf(combatant), damage);
}
