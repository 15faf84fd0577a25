#pragma once

#include <string>

#include "companion/tournament/tournament_reader.h"

// One self-contained HTML page of a tournament: its seed, match count and
// digests; the ranking with win rates and 95 % Wilson intervals; the pair
// matrix as two heat maps (the row's entry as first side, and as second
// side, against the column's); the pairs with the commands that replay
// their example matches; the per-skill table, sortable by each column, with
// what its win rate when used means; and each entry's figures of the skills
// it holds.
std::string renderTournamentPage(const Tournament& tournament, const std::string& source);
