#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "companion/tournament/tournament_reader.h"
#include "companion/tournament/wilson_interval.h"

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

// The pairs of a tournament by their entries, each found in constant time:
// the heat maps and the table look up a pair for every cell.
class PairIndex {
 public:
  explicit PairIndex(const Tournament& tournament);

  // The pair where first plays the first side against second, or null.
  const PairTotals* find(uint64_t first, uint64_t second) const;

 private:
  size_t entries_ = 0;
  std::unordered_map<uint64_t, size_t> places_;  // entry -> its place in entries
  std::vector<const PairTotals*> cells_;         // by places, first * entries_ + second
};

// The win rate of row against column over the matches of both orders of
// their pair, row as the first side and as the second: the table's matrix
// and the CSV's columns "against N" alike.
RateInterval rateAgainst(const PairIndex& pairs, uint64_t row, uint64_t column);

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

// What "win rate when used" is and is not, said wherever it is shown.
inline constexpr const char* kWinRateWhenUsedMeaning =
    "win rate when used: of the side-matches in which a side used the skill, the share that "
    "side won. It is not what the skill is worth: a skill its owner uses in every match shows "
    "the owner's win rate. For a skill's worth, battle-lab ablate --entry I plays the entry with "
    "and without each skill on the same seeds.";

// One entry's figures of a skill it holds, per match of the entry and per
// use.
struct EntrySkillSummary {
  const EntrySkillTotals* totals = nullptr;
  const EntryTotals* entry = nullptr;  // null when the entry is not in entries
  const SkillTotals* skill = nullptr;  // null when the skill is not in skills
  double usesPerMatch = 0;             // over the entry's matches
  double damagePerUse = 0;
  double curePerUse = 0;
  RateInterval winsWhenUsed;
};

std::vector<EntrySkillSummary> entrySkillSummaries(const Tournament& tournament);
