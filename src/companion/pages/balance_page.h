#pragma once

#include <string>

#include "companion/variants/balance_reader.h"

// One self-contained HTML page of a balance search: the objective of every
// candidate against the matches spent, the best marked and the band drawn;
// the chosen values against the catalogue's; each entry's win rate before
// and after with its 95 % interval round 50 %, the band shaded, on the
// search's seeds and beside it on the confirming seeds, as a chart and as
// a table; and a sentence saying whether the confirmation holds.
std::string renderBalancePage(const BalanceFigures& figures, const std::string& source);
