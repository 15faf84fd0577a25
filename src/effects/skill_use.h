#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"
#include "combatants/battle_log.h"
#include "combatants/combatant.h"
#include "combatants/use_history.h"

// One use being resolved: everything an effect works on. The target is the
// user's opponent, or the user itself when its action was reflected. An
// effect reads the skill through the user's active slot as it stands when it
// runs, since earlier effects of the same use may have moved that slot.
struct SkillUse {
  const Catalogue& catalogue;
  Combatant& user;
  Combatant& target;
  BattleLog& log;
  const UseHistory& history;
  int32_t turn;  // the turn being played, from 1
};

inline SkillSlot& activeSlotOf(const SkillUse& use) { return activeSkillSlot(use.user); }

inline const SkillDef& activeSkillOf(const SkillUse& use) {
  return use.catalogue.SkillTable[activeSkillSlot(use.user).skill];
}

// What the active skill's texts say, as the catalogue compiled them.
inline const CompiledSkill& activeCompiledOf(const SkillUse& use) {
  return use.catalogue.compiled[activeSkillSlot(use.user).skill];
}
inline const CompiledLists& activeListsOf(const SkillUse& use) {
  return use.catalogue.compiledLists[activeSkillSlot(use.user).skill];
}
