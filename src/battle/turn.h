#pragma once

#include <cstdint>

#include "combatants/combatant.h"

// Grants the turn's action rights: moves, less one per maintained slot, less
// the debt; resets poison and the per-turn use counts of unmaintained slots.
void startTurn(Combatant& combatant, int32_t turn);

// Picks the action of one combatant for the current selection cycle: the first
// slot, front to back, that is usable this turn and whose cost the panels pay.
// Without rights left it releases maintained slots behind that slot, from the
// back, and scans again.
void selectAction(Combatant& combatant);
