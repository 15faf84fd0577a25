#pragma once

#include <cstdint>

#include "catalogue/catalogue.h"
#include "combatants/battle_log.h"
#include "combatants/combatant.h"

// Picks the action of one combatant for the current selection cycle: the first
// slot, front to back, that is usable this turn and whose cost the panels pay.
// Without rights left it releases maintained slots behind that slot, from the
// back, and scans again.
void selectAction(const Catalogue& catalogue, BattleLog& log, Combatant& combatant, int32_t turn);
