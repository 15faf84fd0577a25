/*
 * Applies the cure and damage amounts held in the user's active slot to hit points. ResistanceTest
 * has to run before Damage, which does nothing once the amount is 0.
 */
#include "effects/hit_points.h"

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "combatants/damage.h"

int32_t Cure(const SkillUse& use) {
  Combatant& self = use.user;
  const int32_t before = self.hp;
  int32_t after = addClamped(before, activeSlotOf(use).cureAmount);
  // From 95 of 100 with a cure of 20, after drops from 115 to 100 and gained is 5.
  if (after > self.maxHp) after = self.maxHp;
  // The line shows what was gained, not what the skill offered.
  const int32_t gained = clamp32(static_cast<int64_t>(after) - before);
  logPrint<jp::kCuredLine>(use.log, gained);
  self.hp = after;
  return gained;
}

void ResistanceTest(const SkillUse& use) {
  SkillSlot& slot = activeSlotOf(use);
  const uint32_t cost = firstCostElements(use.catalogue, slot);
  if ((cost & use.target.keptProtectedElements) == 0) return;
  for (int e = 0; e < kElementCount; ++e) {
    // The loop goes on after a match, so two protected cost elements log two lines.
    if (((cost >> e) & 1u) != 0 && keptProtects(use.target, e)) {
      slot.damageAmount = 0;
      logPrint<jp::kResistedLine>(use.log, nameOf(use.target));
    }
  }
}

int64_t Damage(const SkillUse& use) {
  const int32_t amount = activeSlotOf(use).damageAmount;
  if (amount == 0) return 0;
  const int32_t before = use.target.hp;
  const int32_t dealt = takeDamage(use.catalogue, use.target, amount);
  logPrint<jp::kDamageLine>(use.log, nameOf(use.target), dealt);
  // Widened first, as the difference of two int32_t values can overflow.
  return static_cast<int64_t>(before) - use.target.hp;
}
