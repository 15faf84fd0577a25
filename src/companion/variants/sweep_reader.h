#pragma once

#include "companion/tournament/json_fields.h"
#include "companion/variants/sweep.h"

// Reads the figures `battle-lab sweep --json` writes, at the top of a file
// of figures (see readFiguresFile), and checks them against each other:
// the base a tournament of every ordered pair of the sweep's entries and
// each value's tournament one of the same entries, seed and matches with
// its paired counts agreeing with both (as the readers of ablate and
// compare check theirs); the skill one of the catalogue's, held by the
// holders among the entries; what each value reads as a 32-bit number
// exactly where the catalogue's own value is one; and a value read as the
// catalogue's own playing the catalogue's own matches. Throws
// TournamentError naming the file and the place.
Sweep readSweep(const JsonFields& top);
