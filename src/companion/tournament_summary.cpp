/*
 * Turns a tournament's raw counts into the figures a reader compares: win rates with Wilson
 * intervals, a ranking, and use figures per skill. Nothing is stored between calls, and the
 * lookups scan the tournament's vectors from the start. The ranked entries, the skill summaries
 * and the pair found hold pointers into the tournament passed in, so it must outlive them and its
 * vectors must not be resized meanwhile.
 */
#include "companion/tournament_summary.h"

#include <algorithm>

std::vector<RankedEntry> rankEntries(const Tournament& tournament) {
  std::vector<RankedEntry> ranked;
  for (const EntryTotals& entry : tournament.entries) {
    uint64_t firstWins = 0, firstMatches = 0, secondWins = 0, secondMatches = 0;
    for (const PairTotals& pair : tournament.pairs) {
      if (pair.first == entry.entry) {
        firstWins += pair.firstWins;
        firstMatches += pair.matches;
      }
      // Not an else: a pair of an entry with itself would count on both sides.
      if (pair.second == entry.entry) {
        secondWins += pair.secondWins;
        secondMatches += pair.matches;
      }
    }
    ranked.push_back({&entry, wilsonInterval(entry.wins, entry.matches),
                      wilsonInterval(firstWins, firstMatches),
                      wilsonInterval(secondWins, secondMatches)});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const RankedEntry& a, const RankedEntry& b) {
    if (a.overall.rate != b.overall.rate) return a.overall.rate > b.overall.rate;
    // At equal rates more matches rank higher: 60 of 100 has a narrower interval than 6 of 10, so
    // a higher lower bound.
    if (a.overall.low != b.overall.low) return a.overall.low > b.overall.low;
    return a.totals->entry < b.totals->entry;
  });
  return ranked;
}

const PairTotals* findPair(const Tournament& tournament, uint64_t first, uint64_t second) {
  for (const PairTotals& pair : tournament.pairs) {
    if (pair.first == first && pair.second == second) return &pair;
  }
  return nullptr;
}

uint64_t totalMatches(const Tournament& tournament) {
  uint64_t total = 0;
  for (const PairTotals& pair : tournament.pairs) total += pair.matches;
  return total;
}

std::vector<SkillSummary> skillSummaries(const Tournament& tournament) {
  const uint64_t matches = totalMatches(tournament);
  std::vector<SkillSummary> figures;
  for (const SkillTotals& skill : tournament.skills) {
    SkillSummary f;
    f.totals = &skill;
    const double uses = static_cast<double>(skill.uses);
    // A tournament without matches gives 0 instead of dividing by zero.
    f.usesPerMatch = matches > 0 ? uses / static_cast<double>(matches) : 0;
    f.damagePerUse = skill.uses > 0 ? static_cast<double>(skill.damage) / uses : 0;
    f.curePerUse = skill.uses > 0 ? static_cast<double>(skill.cure) / uses : 0;
    f.winsWhenUsed = wilsonInterval(skill.winsWhenUsed, skill.matchesUsed);
    figures.push_back(f);
  }
  return figures;
}
