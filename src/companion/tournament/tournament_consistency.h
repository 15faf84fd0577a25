#pragma once

#include <optional>
#include <string>

#include "companion/tournament/tournament.h"

// A place where a tournament's figures contradict each other or go beyond
// what any tournament holds: the record or member ("pairs[3]", "entries")
// and what is wrong with it.
struct TournamentContradiction {
  std::string where;
  std::string what;
};

// Whether the pairs are every ordered pair of the entries, as a tournament
// plays them, or some of them, as the variants of one entry play only its
// own pairs.
enum class PairCoverage { Every, Some };

// The first relation the figures break of those that every file `battle-lab
// tournament` and `merge` write keep, nothing when all hold: at most
// kMaxTournamentEntries entries, every ordered pair of them once (with
// PairCoverage::Some: none twice), at most
// kMaxSkills skills numbered in order; a pair's matches the shard's share of
// the matches per pair, its outcomes adding up to them, its turns within 1
// to 50 a match (50 for an undecided match no bound stopped) and its hit
// points within 32 bits a match; an example of each kind of match the pair
// counts and of no other, one of its matches with that match's seed and 1
// to 50 turns; an entry's totals the sums of its pairs'; a skill's uses
// within 32 bits a side-match used and its side-matches and wins within
// those played; an entry's figures of a skill it holds within its own
// matches and wins, and the sums of the holders' the skill's totals.
// Linear in the records, so it bounds the work of what reads the file
// after it.
std::optional<TournamentContradiction> firstContradiction(
    const Tournament& tournament, PairCoverage coverage = PairCoverage::Every);
