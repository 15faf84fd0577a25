#pragma once

#include "catalogue/catalogue.h"

// Writes the element code of every cost token of every loaded skill into its
// costCodes. A token that names no element leaves its entry at 0 (Sword).
void compileCosts(Catalogue& catalogue);
