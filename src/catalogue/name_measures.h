#pragma once

#include "catalogue/catalogue.h"

// Measures the name of every loaded skill into the catalogue's nameMeasures.
void measureNames(Catalogue& catalogue);
