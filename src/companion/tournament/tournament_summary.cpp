/*
 * Derives what a reader of a tournament wants from its raw totals: a ranking, head-to-head rates
 * and skill figures per match and per use. Rates are wins over matches with a Wilson interval. The
 * summaries and the pair index keep pointers into the tournament they were built from, so it must
 * outlive them and its arrays must not change meanwhile.
 */
#include "companion/tournament/tournament_summary.h"

#include <algorithm>
#include <unordered_map>

namespace {

// One entry's wins and matches in each place, from its pairs.
struct SideFigures {
  uint64_t firstWins = 0, firstMatches = 0, secondWins = 0, secondMatches = 0;
};

// A skill's figures per match and per use from its totals, a skill's over
// the tournament or one holder's, and the matches they are over.
template <typename Totals, typename Summary>
void setUseFigures(Summary& f, const Totals& totals, uint64_t matches) {
  const double uses = static_cast<double>(totals.uses);
  // A skill without uses, or figures over no matches, give 0 instead of a division by zero. With
  // 30 uses in 20 matches and 600 damage, this gives 1.5 uses per match and 20 damage per use.
  f.usesPerMatch = matches > 0 ? uses / static_cast<double>(matches) : 0;
  f.damagePerUse = totals.uses > 0 ? static_cast<double>(totals.damage) / uses : 0;
  f.curePerUse = totals.uses > 0 ? static_cast<double>(totals.cure) / uses : 0;
  f.winsWhenUsed = wilsonInterval(totals.winsWhenUsed, totals.matchesUsed);
}

}  // namespace

std::vector<RankedEntry> rankEntries(const Tournament& tournament) {
  std::unordered_map<uint64_t, SideFigures> sides;
  // Gives each entry a zeroed record first, so that one without pairs is still found by at()
  // below, and a pair's unlisted entry is skipped.
  for (const EntryTotals& entry : tournament.entries) sides[entry.entry];
  for (const PairTotals& pair : tournament.pairs) {
    if (const auto first = sides.find(pair.first); first != sides.end()) {
      first->second.firstWins += pair.firstWins;
      first->second.firstMatches += pair.matches;
    }
    if (const auto second = sides.find(pair.second); second != sides.end()) {
      second->second.secondWins += pair.secondWins;
      second->second.secondMatches += pair.matches;
    }
  }
  std::vector<RankedEntry> ranked;
  for (const EntryTotals& entry : tournament.entries) {
    const SideFigures& s = sides.at(entry.entry);
    ranked.push_back({&entry, wilsonInterval(entry.wins, entry.matches),
                      wilsonInterval(s.firstWins, s.firstMatches),
                      wilsonInterval(s.secondWins, s.secondMatches)});
  }
  // Equal rates are told apart by the interval's lower end, which favours more matches: 60 of 100
  // goes before 6 of 10. The entry number settles what remains.
  std::stable_sort(ranked.begin(), ranked.end(), [](const RankedEntry& a, const RankedEntry& b) {
    if (a.overall.rate != b.overall.rate) return a.overall.rate > b.overall.rate;
    if (a.overall.low != b.overall.low) return a.overall.low > b.overall.low;
    return a.totals->entry < b.totals->entry;
  });
  return ranked;
}

// Lays the pairs out as an n by n table, row for the first side and column for the second: with 3
// entries, places 2 and 1 meet in cell 2 * 3 + 1 = 7. Cells without a pair stay null, and of
// records for the same pair the first is kept.
PairIndex::PairIndex(const Tournament& tournament) : entries_(tournament.entries.size()) {
  const size_t n = entries_;
  for (size_t i = 0; i < n; ++i) places_.emplace(tournament.entries[i].entry, i);
  cells_.assign(n * n, nullptr);
  for (const PairTotals& pair : tournament.pairs) {
    const auto first = places_.find(pair.first);
    const auto second = places_.find(pair.second);
    if (first == places_.end() || second == places_.end()) continue;
    const PairTotals*& cell = cells_[first->second * n + second->second];
    if (cell == nullptr) cell = &pair;
  }
}

// Null stands both for an unknown entry and for a pair without a record.
const PairTotals* PairIndex::find(uint64_t first, uint64_t second) const {
  const auto row = places_.find(first);
  const auto column = places_.find(second);
  if (row == places_.end() || column == places_.end()) return nullptr;
  return cells_[row->second * entries_ + column->second];
}

// Joins both seatings from the row entry's view: 30 wins of 50 as first and 20 of 50 as second
// make 50 of 100. A seating without a record adds nothing.
RateInterval rateAgainst(const PairIndex& pairs, uint64_t row, uint64_t column) {
  uint64_t wins = 0, matches = 0;
  if (const PairTotals* asFirst = pairs.find(row, column)) {
    wins += asFirst->firstWins;
    matches += asFirst->matches;
  }
  if (const PairTotals* asSecond = pairs.find(column, row)) {
    wins += asSecond->secondWins;
    matches += asSecond->matches;
  }
  return wilsonInterval(wins, matches);
}

uint64_t totalMatches(const Tournament& tournament) {
  uint64_t total = 0;
  // Summed over pairs, since the entries' totals count each match once for either side.
  for (const PairTotals& pair : tournament.pairs) total += pair.matches;
  return total;
}

std::vector<SkillSummary> skillSummaries(const Tournament& tournament) {
  const uint64_t matches = totalMatches(tournament);
  std::vector<SkillSummary> figures;
  for (const SkillTotals& skill : tournament.skills) {
    SkillSummary f;
    f.totals = &skill;
    setUseFigures(f, skill, matches);
    figures.push_back(f);
  }
  return figures;
}

std::vector<EntrySkillSummary> entrySkillSummaries(const Tournament& tournament) {
  std::unordered_map<uint64_t, const EntryTotals*> entries;
  for (const EntryTotals& entry : tournament.entries) entries.emplace(entry.entry, &entry);
  std::vector<EntrySkillSummary> figures;
  for (const EntrySkillTotals& held : tournament.entrySkills) {
    EntrySkillSummary f;
    f.totals = &held;
    const auto entry = entries.find(held.entry);
    if (entry != entries.end()) f.entry = entry->second;
    // Skills are numbered from 1, so skill 3 is at index 2; the test keeps 0 and numbers past the
    // end from indexing the array.
    if (held.skill >= 1 && held.skill <= tournament.skills.size()) {
      f.skill = &tournament.skills[held.skill - 1];
    }
    // Measured over the holder's own matches, not the tournament's: 40 uses in its 200 matches are
    // 0.2 per match.
    setUseFigures(f, held, f.entry != nullptr ? f.entry->matches : 0);
    figures.push_back(f);
  }
  return figures;
}
