#pragma once

#include "catalogue/catalogue.h"
#include "combatants/battle_log.h"
#include "combatants/combatant.h"

// Writes one side's full state to the log: name, hit points, rights and
// sense, skills with their marks, the whole grid, rumors and mirrors.
void printStatus(BattleLog& log, const Catalogue& catalogue, const Combatant& combatant);
