#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"
#include "catalogue/elements.h"
#include "combatants/combatant.h"

// Applies damage after every maintained slot let its prevent percent
// through, in list order. Returns the damage taken.
int32_t takeDamage(const Catalogue& catalogue, Combatant& combatant, int32_t damage);

// The elements among the first level codes of the slot's first cost, as a
// set of bits: bit e for element e (compileCosts gathers them).
inline uint32_t firstCostElements(const Catalogue& catalogue, const SkillSlot& slot) {
  return catalogue.firstCostElements[slot.skill];
}

// True when a maintained slot of the combatant protects against element.
inline bool keptProtects(const Combatant& combatant, int element) {
  return isElement(element) && ((combatant.keptProtectedElements >> element) & 1u) != 0;
}
