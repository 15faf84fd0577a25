#include "effects/hit_points.h"

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "catalogue/skill_table.h"
#include "catalogue/text.h"
#include "combatants/damage.h"
#include "combatants/panel_grid.h"
#include "effects/passes.h"

void Naturalisation(Match& match, int user) {
  Combatant& self = match.fighters[user];
  Combatant& target = targetOf(match, user);
  SkillSlot& slot = activeSkillSlot(self);
  const SkillDef& skill = SkillTable[slot.skill];
  for (int e = 0; e < kElementCount; ++e) {
    if (!sameText(skill.option_element, ElementNames[e])) continue;
    const int whitened = whitenPanelOf(target, e);
    if (whitened > 0) {
      logPrint(match.log, jp::kNaturalisedLine.sjis, target.name, skill.option_element);
      slot.damageAmount =
          clamp32(slot.damageAmount + static_cast<int64_t>(skill.option[0]) * whitened);
    } else {
      logPrint(match.log, jp::kNoPanelLine.sjis, skill.option_element);
    }
  }
}

void Cure(Match& match, int user) {
  Combatant& self = match.fighters[user];
  const int32_t before = self.hp;
  int32_t after = addClamped(before, activeSkillSlot(self).cureAmount);
  if (after > self.maxHp) after = self.maxHp;
  // The line shows what was gained, not what the skill offered.
  logPrint(match.log, jp::kCuredLine.sjis, clamp32(static_cast<int64_t>(after) - before));
  self.hp = after;
}

void ResistanceTest(Match& match, int user) {
  Combatant& self = match.fighters[user];
  Combatant& target = targetOf(match, user);
  SkillSlot& slot = activeSkillSlot(self);
  for (int e = 0; e < kElementCount; ++e) {
    if (firstCostContains(slot, e) && keptProtects(target, e)) {
      slot.damageAmount = 0;
      logPrint(match.log, jp::kResistedLine.sjis, target.name);
    }
  }
}

void Damage(Match& match, int user) {
  Combatant& target = targetOf(match, user);
  const int32_t amount = activeSkillSlot(match.fighters[user]).damageAmount;
  if (amount == 0) return;
  const int32_t dealt = takeDamage(target, amount);
  logPrint(match.log, jp::kDamageLine.sjis, target.name, dealt);
}
