/*
 * Plays two versions of the game files on the same matches and turns the counts into changes per
 * entry and per pair. The entries common to both rosters are matched by name first, and too few or
 * too many of them end the work with VariantError before a match is played. compareVersions then
 * runs the new files as the single variant of the base and keeps the totals in a ComparisonRun.
 * The change functions only read that run, joining its paired counts to the win totals of both
 * versions. Their results point into the run, so it must outlive them.
 */
#include "companion/variants/comparison.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "companion/text/shift_jis_decoder.h"
#include "companion/variants/skill_setting.h"

namespace {

std::vector<NamedEntry> namedEntries(const std::vector<size_t>& entries, const Roster& roster,
                                     ShiftJisDecoder& decoder) {
  std::vector<NamedEntry> named;
  // Entries are numbered from 1, so entry 1 is roster[0]; a 0 here would index far outside the
  // roster.
  for (const size_t entry : entries)
    named.push_back({entry, decoder.decode(roster[entry - 1].name)});
  return named;
}

// Returns a pointer into records, valid only while that vector is neither changed nor destroyed,
// or null when no record fits. The order of the two numbers counts: (1, 2) does not find (2, 1).
template <typename Record>
const Record* recordOf(const std::vector<Record>& records, uint64_t first, uint64_t second) {
  for (const Record& record : records) {
    if (record.first == first && record.second == second) return &record;
  }
  return nullptr;
}

// Significant changes first, then the larger; ties in the given order.
template <typename Change>
void sortByMovement(std::vector<Change>& changes, double (*size)(const Change&),
                    bool (*significant)(const Change&)) {
  // Significance outranks size: a significant change of 0.02 stands before an insignificant one of
  // 0.05. The stable sort is what keeps equal changes in the order they came in.
  std::stable_sort(changes.begin(), changes.end(), [&](const Change& a, const Change& b) {
    if (significant(a) != significant(b)) return significant(a);
    return size(a) > size(b);
  });
}

// The entries both rosters have, by the base's numbers; and how they match.
std::vector<size_t> commonEntries(const PlayInputs& base, const std::string& baseFolder,
                                  const PlayInputs& changed, const std::string& newFolder,
                                  EntryMatching& matching) {
  matching = matchEntriesByName(base.roster, runFilePath(baseFolder, kRosterFile), changed.roster,
                                runFilePath(newFolder, kRosterFile));
  std::vector<size_t> common;
  // otherOf is indexed by base position and holds 0 for an entry without a counterpart. With
  // otherOf {2, 0, 1} the common entries are 1 and 3, in ascending order.
  for (size_t i = 0; i < matching.otherOf.size(); ++i) {
    if (matching.otherOf[i] != 0) common.push_back(i + 1);
  }
  if (common.size() < 2) {
    throw VariantError(std::to_string(common.size()) +
                       " entries have the same name in both rosters, and a comparison needs two "
                       "(entries are matched by name)");
  }
  if (common.size() > kMaxTournamentEntries) {
    throw VariantError(std::to_string(common.size()) + " entries have the same name in both " +
                       "rosters: at most " + std::to_string(kMaxTournamentEntries) + " play");
  }
  return common;
}

}  // namespace

void checkComparable(const PlayInputs& base, const std::string& baseFolder,
                     const PlayInputs& changed, const std::string& newFolder) {
  // The matching is thrown away: only the exceptions of commonEntries matter here, and no match is
  // played.
  EntryMatching matching;
  commonEntries(base, baseFolder, changed, newFolder, matching);
}

ComparisonRun compareVersions(const PlayInputs& base, const std::string& baseFolder,
                              const PlayInputs& changed, const std::string& newFolder,
                              const ComparePlan& plan, const TournamentProgress& progress) {
  EntryMatching matching;
  const std::vector<size_t> common = commonEntries(base, baseFolder, changed, newFolder, matching);
  Variant variant;
  variant.label = newFolder;
  // The variant holds its own copy of the new files, so changed itself is left untouched.
  variant.files = std::make_shared<PlayInputs>(changed);
  VariantPlan variantPlan;
  variantPlan.seed = plan.seed;
  variantPlan.matches = plan.matches;
  // The pairs use the base's numbers; the paired counts later carry the new roster's numbers
  // beside them.
  variantPlan.pairs = everyPairOf(common);
  variantPlan.jobs = plan.jobs;
  variantPlan.chunkMatches = plan.chunkMatches;
  VariantsRun played = playVariants(base, {applyVariant(base, variant)}, variantPlan, progress);

  ShiftJisDecoder decoder;
  ComparisonRun run;
  run.seed = plan.seed;
  run.matches = plan.matches;
  run.baseFolder = baseFolder;
  run.newFolder = newFolder;
  run.onlyInBase = namedEntries(matching.onlyInFirst, base.roster, decoder);
  run.onlyInNew = namedEntries(matching.onlyInOther, changed.roster, decoder);
  run.base = std::move(played.base);
  // Exactly one variant was handed to playVariants, so its figures are at index 0.
  run.changed = std::move(played.variants[0]);
  return run;
}

std::vector<EntryChange> entryChanges(const ComparisonRun& run) {
  std::vector<EntryChange> changes;
  for (const PairedEntryCounts& counts : run.changed.pairedEntries) {
    const auto before = std::find_if(run.base.entries.begin(), run.base.entries.end(),
                                     [&](const EntryTotals& e) { return e.entry == counts.entry; });
    // The same entry may have another number in the new roster, so its totals there are looked up
    // by variantEntry, not by entry.
    const auto after =
        std::find_if(run.changed.tournament.entries.begin(), run.changed.tournament.entries.end(),
                     [&](const EntryTotals& e) { return e.entry == counts.variantEntry; });
    EntryChange change;
    // Points at the element inside run.changed.pairedEntries, not at a copy.
    change.counts = &counts;
    // When either version lacks the totals, the row is still returned, with its difference left at
    // the default, so there is one row per paired count.
    if (before != run.base.entries.end() && after != run.changed.tournament.entries.end()) {
      change.change = pairedDifference(counts.matches, before->wins, after->wins,
                                       counts.baseOnlyWins, counts.variantOnlyWins);
    }
    changes.push_back(change);
  }
  return changes;
}

std::vector<PairChange> pairChanges(const ComparisonRun& run) {
  std::vector<PairChange> changes;
  for (const PairedPairCounts& counts : run.changed.pairedPairs) {
    PairChange change;
    change.counts = &counts;
    const PairTotals* before = recordOf(run.base.pairs, counts.first, counts.second);
    const PairTotals* after =
        recordOf(run.changed.tournament.pairs, counts.variantFirst, counts.variantSecond);
    if (before != nullptr && after != nullptr) {
      // Each side gets its own difference from its own wins and discordant counts. A match the
      // first side won in both versions is in both win totals but in neither of the only-wins
      // counts.
      change.first = pairedDifference(counts.matches, before->firstWins, after->firstWins,
                                      counts.firstBaseOnlyWins, counts.firstVariantOnlyWins);
      change.second = pairedDifference(counts.matches, before->secondWins, after->secondWins,
                                       counts.secondBaseOnlyWins, counts.secondVariantOnlyWins);
    }
    changes.push_back(change);
  }
  return changes;
}

std::vector<EntryChange> largestEntryChanges(const ComparisonRun& run, size_t count) {
  std::vector<EntryChange> changes = entryChanges(run);
  // The absolute value ranks a loss like a gain: -0.08 comes before +0.05 when both are
  // significant.
  sortByMovement<EntryChange>(
      changes, [](const EntryChange& c) { return std::fabs(c.change.difference); },
      [](const EntryChange& c) { return c.change.significant; });
  // The guard matters because resize would otherwise lengthen a short list with rows whose counts
  // pointer is null.
  if (changes.size() > count) changes.resize(count);
  return changes;
}

std::vector<PairChange> largestPairChanges(const ComparisonRun& run, size_t count) {
  std::vector<PairChange> changes = pairChanges(run);
  // Pairs are ranked by the first side's change alone; the second side's is carried along without
  // affecting the order.
  sortByMovement<PairChange>(
      changes, [](const PairChange& c) { return std::fabs(c.first.difference); },
      [](const PairChange& c) { return c.first.significant; });
  if (changes.size() > count) changes.resize(count);
  return changes;
}
