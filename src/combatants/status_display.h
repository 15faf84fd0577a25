#pragma once

#include "combatants/combatant.h"

// Writes one side's full state to its log: name, hit points, rights and
// sense, skills with their marks, the whole grid, rumors and mirrors.
void printStatus(const Combatant& combatant);
