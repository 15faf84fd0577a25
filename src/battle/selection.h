#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"
#include "combatants/battle_log.h"
#include "combatants/combatant.h"

// Picks the action of one combatant for the current selection cycle: the first
// slot, front to back, that is usable this turn and whose cost the panels pay.
// Without rights left it releases maintained slots behind that slot, from the
// back, and scans again.
void chooseAction(const Catalogue& catalogue, BattleLog& log, Combatant& combatant, int32_t turn);

// The same, inline for the many cycles in which a side, without rights left
// and without a maintained slot to release for one, could use nothing the
// scan found: it chooses nothing.
inline void selectAction(const Catalogue& catalogue, BattleLog& log, Combatant& combatant,
                         int32_t turn) {
  if (combatant.actionsLeft <= 0 && combatant.keptSlots.empty()) {
    combatant.activeSlot = -1;
    return;
  }
  chooseAction(catalogue, log, combatant, turn);
}
