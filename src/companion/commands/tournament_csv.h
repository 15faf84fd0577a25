#pragma once

#include <string>

#include "companion/tournament/tournament.h"

// The tournament's table for a spreadsheet: one row per entry in the order
// of the ranking, with the figures the printed table shows (rates as
// fractions, with the bounds of their 95 % interval), and the win rate
// against every other entry, both orders of the pair together, in one
// column per entry ("against 3"; empty against itself).
std::string tournamentCsv(const Tournament& tournament);
