#include "effects/modifiers.h"

#include <cstring>

#include "catalogue/elements.h"
#include "catalogue/saturating.h"
#include "catalogue/skill_table.h"
#include "combatants/panel_grid.h"
#include "effects/passes.h"

ElementTally elementTally(const char* tokens) {
  ElementTally tally{};
  const size_t length = std::strlen(tokens);
  for (size_t p = 0; p < length; p += 2) {
    const int code = elementCode(tokens + p);
    if (code >= 0) ++tally[static_cast<size_t>(code)];
  }
  return tally;
}

static const SkillDef& activeSkill(Combatant& combatant) {
  return SkillTable[activeSkillSlot(combatant).skill];
}

// True when fighter index or the other used catalogue skill in the column.
static bool usedByEither(const Match& match, int skill, int column) {
  if (column < 0 || column >= kColumns) return false;
  return match.history.counts[0][skill][column] > 0 || match.history.counts[1][skill][column] > 0;
}

void Rain(Match& match, int user) {
  Combatant& self = match.fighters[user];
  const SkillDef& skill = activeSkill(self);
  const ElementTally tally = elementTally(skill.option_element);
  int64_t total = 0;
  for (int e = 0; e < kElementCount; ++e) {
    if (tally[static_cast<size_t>(e)] >= 1) total += whitenRecentPanels(self, e, skill.option[1]);
  }
  SkillSlot& slot = activeSkillSlot(self);
  slot.damageAmount = clamp32(slot.damageAmount + static_cast<int64_t>(skill.option[0]) * total);
}

void Amplify(Match& match, int user) {
  Combatant& self = match.fighters[user];
  const SkillDef& skill = activeSkill(self);
  const ElementTally tally = elementTally(skill.option_element);
  for (int e = 0; e < kElementCount; ++e) {
    if (countPanels(self, e, self.turn) < tally[static_cast<size_t>(e)]) return;
  }
  SkillSlot& slot = activeSkillSlot(self);
  slot.damageAmount = addClamped(slot.damageAmount, skill.option[0]);
}

void Death(Match& match, int user) {
  Combatant& self = match.fighters[user];
  const Combatant& target = targetOf(match, user);
  const SkillDef& skill = activeSkill(self);
  // The quotient is a double before it is scaled, so 7 of 100 gives
  // 7.000000000000001 and not 7.
  const double percent = (static_cast<double>(target.hp) / target.maxHp) * 100.0;
  if (percent <= static_cast<double>(skill.option[1])) {
    activeSkillSlot(self).damageAmount = percentOf(target.hp, skill.option[0]);
  }
}

void Chain(Match& match, int user) {
  Combatant& self = match.fighters[user];
  SkillSlot& slot = activeSkillSlot(self);
  // Turn 1 has no previous turn, so nothing chains there.
  if (usedByEither(match, slot.skill, match.turn - 2)) {
    slot.damageAmount = addClamped(slot.damageAmount, SkillTable[slot.skill].option[0]);
  }
}

void Eruption(Match& match, int user) {
  Combatant& self = match.fighters[user];
  SkillSlot& slot = activeSkillSlot(self);
  const SkillDef& skill = SkillTable[slot.skill];
  const int32_t window = skill.option[1];
  if (match.turn <= window) return;
  if (window >= 0) {
    // The current turn's column and the window columns before it.
    for (int64_t i = 0; i <= window; ++i) {
      if (usedByEither(match, slot.skill, static_cast<int>(match.turn - 1 - i))) return;
    }
  }
  slot.damageAmount = addClamped(slot.damageAmount, skill.option[0]);
}
