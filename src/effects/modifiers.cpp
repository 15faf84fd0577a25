#include "effects/modifiers.h"

#include "catalogue/saturating.h"
#include "combatants/panel_grid.h"

// Whitens the user's panels of the named elements in the current column and
// the option2 - 1 columns before it; option1 damage for each.
void Rain(const SkillUse& use) {
  const SkillDef& skill = activeSkillOf(use);
  const CompiledSkill& compiled = activeCompiledOf(use);
  int64_t total = 0;
  for (int e = 0; e < kElementCount; ++e) {
    if (compiled.optionElementTally[static_cast<size_t>(e)] >= 1) {
      total += whitenRecentPanels(use.user, e, skill.option[1], use.turn);
    }
  }
  SkillSlot& slot = activeSlotOf(use);
  slot.damageAmount = clamp32(slot.damageAmount + static_cast<int64_t>(skill.option[0]) * total);
}

void Amplify(const SkillUse& use) {
  const SkillDef& skill = activeSkillOf(use);
  const CompiledSkill& compiled = activeCompiledOf(use);
  for (int e = 0; e < kElementCount; ++e) {
    if (countPanels(use.user, e, use.turn) < compiled.optionElementTally[static_cast<size_t>(e)]) {
      return;
    }
  }
  SkillSlot& slot = activeSlotOf(use);
  slot.damageAmount = addClamped(slot.damageAmount, skill.option[0]);
}

void Death(const SkillUse& use) {
  const SkillDef& skill = activeSkillOf(use);
  // The quotient is a double before it is scaled, so 7 of 100 gives
  // 7.000000000000001 and not 7.
  const double percent = (static_cast<double>(use.target.hp) / use.target.maxHp) * 100.0;
  if (percent <= static_cast<double>(skill.option[1])) {
    activeSlotOf(use).damageAmount = percentOf(use.target.hp, skill.option[0]);
  }
}

void Chain(const SkillUse& use) {
  SkillSlot& slot = activeSlotOf(use);
  // Turn 1 has no previous turn, so nothing chains there.
  if (usedByEither(use.history, slot.skill, use.turn - 2)) {
    slot.damageAmount =
        addClamped(slot.damageAmount, use.catalogue.SkillTable[slot.skill].option[0]);
  }
}

void Eruption(const SkillUse& use) {
  SkillSlot& slot = activeSlotOf(use);
  const SkillDef& skill = use.catalogue.SkillTable[slot.skill];
  const int32_t window = skill.option[1];
  if (use.turn <= window) return;
  if (window >= 0) {
    // The current turn's column and the window columns before it.
    for (int64_t i = 0; i <= window; ++i) {
      if (usedByEither(use.history, slot.skill, static_cast<int>(use.turn - 1 - i))) return;
    }
  }
  slot.damageAmount = addClamped(slot.damageAmount, skill.option[0]);
}
