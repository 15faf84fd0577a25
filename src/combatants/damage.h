#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"
#include "catalogue/elements.h"
#include "catalogue/saturating.h"
#include "combatants/combatant.h"

// Applies damage after every maintained slot let its prevent percent
// through, in list order. Returns the damage taken.
inline int32_t takeDamage(const Catalogue& catalogue, Combatant& combatant, int32_t damage) {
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

// The elements among the first level codes of the slot's first cost, as a
// set of bits: bit e for element e (compileCosts gathers them).
inline uint32_t firstCostElements(const Catalogue& catalogue, const SkillSlot& slot) {
  return catalogue.firstCostElements[slot.skill];
}

// True when a maintained slot of the combatant protects against element.
inline bool keptProtects(const Combatant& combatant, int element) {
  return isElement(element) && ((combatant.keptProtectedElements >> element) & 1u) != 0;
}
