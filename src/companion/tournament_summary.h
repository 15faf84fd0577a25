#pragma once

#include <cstdint>
#include <vector>

#include "companion/tournament_reader.h"
#include "companion/wilson_interval.h"

// An entry's win rates: over all its matches, as the first side and as the
// second side (from the pairs it played in that place).
struct RankedEntry {
  const EntryTotals* totals = nullptr;
  RateInterval overall;
  RateInterval asFirst;
  RateInterval asSecond;
};

// The entries by win rate, highest first; ties by the interval's lower
// bound, then by entry number.
std::vector<RankedEntry> rankEntries(const Tournament& tournament);

// The pair where first plays the first side against second, or null.
const PairTotals* findPair(const Tournament& tournament, uint64_t first, uint64_t second);

// Matches played in the whole tournament (all pairs).
uint64_t totalMatches(const Tournament& tournament);

// A skill's figures per match and per use.
struct SkillSummary {
  const SkillTotals* totals = nullptr;
  double usesPerMatch = 0;
  double damagePerUse = 0;
  double curePerUse = 0;
  RateInterval winsWhenUsed;
};

std::vector<SkillSummary> skillSummaries(const Tournament& tournament);
