#pragma once

#include "catalogue/catalogue.h"

// Readies a loaded catalogue for matches: writes the element code of every
// cost token of every loaded skill into its costCodes (a token that names no
// element leaves its entry at 0, Sword), gathers the elements of each first
// cost into firstCostElements, measures the names (measureNames) and reads
// what a use needs of the other texts (compileSkillTexts). Every match plays
// on a catalogue so readied.
void compileCosts(Catalogue& catalogue);
