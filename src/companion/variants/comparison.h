#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "companion/tournament/tournament.h"
#include "companion/tournament/tournament_play.h"
#include "companion/variants/paired_difference.h"
#include "companion/variants/variant.h"
#include "companion/variants/variant_play.h"

// A balance change reviewed before it ships: the files of two folders play
// the same matches, entries matched by name, and each entry's and each
// pair's win rate is compared on those matches with its paired interval.

// An entry that only one of the versions has.
struct NamedEntry {
  uint64_t entry = 0;
  std::string name;  // UTF-8

  bool operator==(const NamedEntry&) const = default;
};

struct ComparisonRun {
  uint64_t seed = 0;
  uint64_t matches = 0;
  std::string baseFolder;
  std::string newFolder;
  std::vector<NamedEntry> onlyInBase;
  std::vector<NamedEntry> onlyInNew;
  Tournament base;         // the entries both have, by the base's numbers
  VariantFigures changed;  // the same matches on the new files, by the new roster's numbers

  bool operator==(const ComparisonRun&) const = default;
};

struct ComparePlan {
  uint32_t seed = 0;
  uint64_t matches = kDefaultMatchesPerPair;
  unsigned jobs = 1;
  uint64_t chunkMatches = kDefaultChunkMatches;
};

// Throws VariantError, saying why, when the two cannot be compared: a name
// that stands twice in one roster, fewer than two entries of one name in
// both, more than kMaxTournamentEntries of them.
void checkComparable(const PlayInputs& base, const std::string& baseFolder,
                     const PlayInputs& changed, const std::string& newFolder);

// Plays every ordered pair of the entries both rosters have on both
// versions. Throws what checkComparable throws, and what playVariants
// throws.
ComparisonRun compareVersions(const PlayInputs& base, const std::string& baseFolder,
                              const PlayInputs& changed, const std::string& newFolder,
                              const ComparePlan& plan, const TournamentProgress& progress = {});

// One entry's or one pair's change: before and after, by the base's
// numbers (and the new roster's), with the paired difference.
struct EntryChange {
  const PairedEntryCounts* counts = nullptr;
  PairedDifference change;
};

struct PairChange {
  const PairedPairCounts* counts = nullptr;
  PairedDifference first;  // the first side's win rate in the pair
  PairedDifference second;
};

std::vector<EntryChange> entryChanges(const ComparisonRun& run);  // by base entry
std::vector<PairChange> pairChanges(const ComparisonRun& run);    // by base pair

// The changes that moved most: those whose interval excludes 0 first, then
// by the size of the change, at most count of them.
std::vector<EntryChange> largestEntryChanges(const ComparisonRun& run, size_t count);
std::vector<PairChange> largestPairChanges(const ComparisonRun& run, size_t count);
