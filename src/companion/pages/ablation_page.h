#pragma once

#include <string>

#include "companion/variants/ablation.h"

// One self-contained HTML page of an ablation: the seed, the matches and
// the digests; for each ablated entry its win rate with its whole list, a
// bar chart of each skill's worth (the win rate with it less without it)
// with its 95 % paired interval, coloured by what the interval says, and
// the same figures as a table, the skills it never used marked, and the
// commands that replay the example matches of its pairs with its whole
// list.
std::string renderAblationPage(const AblationRun& run, const std::string& source);
