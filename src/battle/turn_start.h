#pragma once

#include "combatants/combatant.h"

// Grants the turn's action rights: moves, less one per maintained slot, less
// the debt; resets poison and the per-turn use counts of unmaintained slots.
void startTurn(Combatant& combatant);
