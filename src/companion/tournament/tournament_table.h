#pragma once

#include <string>

#include "companion/tournament/tournament.h"

// A tournament as text for standard output: a heading line, the ranking of
// the entries (wins, losses, double knock-outs, undecided, the win rate with
// its 95 % Wilson interval, as first and as second side) and the pair matrix
// (the win rate of the row against the column, both orders of the pair
// together), then each entry's figures of the skills it holds, with what
// "win rate when used" means. tournament and merge print it alike.
std::string tournamentTable(const Tournament& tournament);
