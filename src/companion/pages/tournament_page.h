#pragma once

#include <string>

#include "companion/tournament/tournament_reader.h"

// One self-contained HTML page of a tournament: its seed, match count and
// digests; the ranking with win rates and 95 % Wilson intervals; the pair
// matrix as two heat maps (the row's entry as first side, and as second
// side, against the column's); the pairs with the command that replays
// their matches; the per-skill table, sortable by each column.
std::string renderTournamentPage(const Tournament& tournament, const std::string& source);
