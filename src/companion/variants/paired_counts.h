#pragma once

#include <cstdint>
#include <string>

#include "companion/tournament/tournament.h"

// The paired counts of a variant against the base: both play the same
// matches (pairs, sides and seeds), so each match gives one pair of
// outcomes. Only the discordant matches are counted, the ones one version
// won and the other did not; with the wins of each version (in its
// tournament's totals) they give every paired figure. Totals, never means,
// so that threads and shards add them up exactly.

// One ordered pair of the base (first, second) and the same pair of the
// variant (variantFirst, variantSecond: the same entries, numbered as the
// variant's roster numbers them).
struct PairedPairCounts {
  uint64_t first = 0;
  uint64_t second = 0;
  uint64_t variantFirst = 0;
  uint64_t variantSecond = 0;
  uint64_t matches = 0;
  uint64_t firstBaseOnlyWins = 0;  // the first side won in the base, not in the variant
  uint64_t firstVariantOnlyWins = 0;
  uint64_t secondBaseOnlyWins = 0;
  uint64_t secondVariantOnlyWins = 0;

  bool operator==(const PairedPairCounts&) const = default;
};

// One entry over all its matches, either side: the sums of its pairs'.
struct PairedEntryCounts {
  uint64_t entry = 0;  // the base's
  uint64_t variantEntry = 0;
  std::string name;  // UTF-8, the base's
  uint64_t matches = 0;
  uint64_t baseOnlyWins = 0;
  uint64_t variantOnlyWins = 0;

  bool operator==(const PairedEntryCounts&) const = default;
};

inline const JsonField<PairedPairCounts> kPairedPairJsonFields[] = {
    {"first", &PairedPairCounts::first, JsonRole::Name},
    {"second", &PairedPairCounts::second, JsonRole::Name},
    {"variant_first", &PairedPairCounts::variantFirst, JsonRole::Name},
    {"variant_second", &PairedPairCounts::variantSecond, JsonRole::Name},
    {"matches", &PairedPairCounts::matches, JsonRole::Total},
    {"first_base_only_wins", &PairedPairCounts::firstBaseOnlyWins, JsonRole::Total},
    {"first_variant_only_wins", &PairedPairCounts::firstVariantOnlyWins, JsonRole::Total},
    {"second_base_only_wins", &PairedPairCounts::secondBaseOnlyWins, JsonRole::Total},
    {"second_variant_only_wins", &PairedPairCounts::secondVariantOnlyWins, JsonRole::Total},
};

inline const JsonField<PairedEntryCounts> kPairedEntryJsonFields[] = {
    {"entry", &PairedEntryCounts::entry, JsonRole::Name},
    {"variant_entry", &PairedEntryCounts::variantEntry, JsonRole::Name},
    {"name", &PairedEntryCounts::name, JsonRole::Name},
    {"matches", &PairedEntryCounts::matches, JsonRole::Total},
    {"base_only_wins", &PairedEntryCounts::baseOnlyWins, JsonRole::Total},
    {"variant_only_wins", &PairedEntryCounts::variantOnlyWins, JsonRole::Total},
};
