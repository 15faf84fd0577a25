#pragma once

#include <functional>

#include "companion/tournament/json_fields.h"
#include "companion/variants/sweep.h"

// Reads a variant's figures at member key of an object, against the base:
// its tournament (of the base's seed and matches, not a shard) and its
// paired counts, checked against both as every file of variants' figures
// checks them (readFiguresFile gives its own).
using VariantFiguresReader = std::function<VariantFigures(const JsonFields& object, const char* key,
                                                          const Tournament& base)>;

// Reads the figures `battle-lab sweep --json` writes, at the top of a file
// of figures (see readFiguresFile), and checks them against each other:
// the base a tournament of every ordered pair of the sweep's entries and
// each value's tournament one of the same entries, seed and matches with
// its paired counts agreeing with both (read by readVariant); the skill one of the catalogue's,
// held by the holders among the entries; what each value reads as a 32-bit number exactly where the
// catalogue's own value is one; and a value read as the catalogue's own playing the catalogue's own
// matches. Throws TournamentError naming the file and the place.
Sweep readSweep(const JsonFields& top, const VariantFiguresReader& readVariant);
