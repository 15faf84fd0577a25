#include "combatants/damage.h"

#include "catalogue/elements.h"
#include "catalogue/saturating.h"

int32_t takeDamage(const Catalogue& catalogue, Combatant& combatant, int32_t damage) {
  // Rounding happens after each maintained slot, in list order, so two slots of
  // prevent 50 turn 10 points into 5 and then 2, not 2.5.
  for (const int32_t position : combatant.keptSlots) {
    const SkillSlot& slot = combatant.slots[static_cast<size_t>(position)];
    damage = percentOf(damage, catalogue.SkillTable[slot.skill].prevent);
  }
  combatant.hp = addClamped(combatant.hp, -static_cast<int64_t>(damage));
  if (combatant.hp <= 0) combatant.defeated = true;
  return damage;
}
