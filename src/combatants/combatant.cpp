/*
 * Resolves activeSlot to a slot in the list, refusing -1 and an empty list alike.
 */
#include "combatants/combatant.h"

#include <stdexcept>

SkillSlot& activeSkillSlot(Combatant& combatant) {
  if (combatant.activeSlot < 0 ||
      static_cast<size_t>(combatant.activeSlot) >= combatant.slots.size()) {
    throw std::out_of_range("activeSlot does not designate a slot");
  }
  // The reference dangles once slots reallocates or drops this slot.
  return combatant.slots[static_cast<size_t>(combatant.activeSlot)];
}
