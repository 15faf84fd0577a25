#pragma once

#include <string>

#include "companion/variants/sweep.h"

// One self-contained HTML page of a sweep: the skill, the field, the seed,
// the matches and the digests; a chart of each entry's win rate against the
// swept value, one line an entry with its 95 % interval as a band, the
// entries that hold the skill drawn solid and the others dashed, the
// catalogue's own value marked with its figures; a key naming every line
// by its number, colour and mark; and the figures as a table: each value's
// win rates with their intervals and the paired differences to the
// catalogue's own value.
std::string renderSweepPage(const Sweep& sweep, const std::string& source);
