#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "companion/tournament/tournament.h"
#include "companion/tournament/tournament_play.h"
#include "companion/variants/paired_counts.h"
#include "companion/variants/variant.h"

// What the base and every variant play: the same ordered pairs of base
// entries, each its matches 0 .. matches - 1 with the seeds seed + m
// (modulo 2^32), as a tournament plays them.
struct VariantPlan {
  uint32_t seed = 0;
  uint64_t matches = kDefaultMatchesPerPair;
  std::vector<std::array<size_t, 2>> pairs;  // (first, second), base entries from 1
  unsigned jobs = 1;
  uint64_t chunkMatches = kDefaultChunkMatches;
};

// One variant's figures: a tournament of its own (its entries numbered as
// its roster numbers them, the pairs it played; what `battle-lab tournament`
// gives on files edited to be the variant, for those pairs) and its paired
// counts against the base, by the base's entries and pairs.
struct VariantFigures {
  Tournament tournament;
  std::vector<PairedEntryCounts> pairedEntries;
  std::vector<PairedPairCounts> pairedPairs;

  bool operator==(const VariantFigures&) const = default;
};

struct VariantsRun {
  Tournament base;
  std::vector<VariantFigures> variants;  // in the order given

  bool operator==(const VariantsRun&) const = default;
};

// The pairs of a plan: every ordered pair of the entries (from 1), or those
// of one of them with each other, both orders.
std::vector<std::array<size_t, 2>> everyPairOf(const std::vector<size_t>& entries);
std::vector<std::array<size_t, 2>> pairsWith(size_t entry, const std::vector<size_t>& entries);

// Plays the plan's matches on the base and on each variant: match m of pair
// (I, J) of a variant plays its own entries of I and J (I first) with the
// seed of the base's match m. Logs go nowhere. Figures are whole-number
// totals, and an example the match of lowest index, so they are the same for
// any number of jobs, any chunk size and any order in which the threads
// finish. progress counts every match of every version. Throws
// std::runtime_error for a plan whose entries a version does not have or
// whose matches are not 1 to 2^32, and ThreadsNotStarted when the threads
// cannot all start.
VariantsRun playVariants(const PlayInputs& base, const std::vector<AppliedVariant>& variants,
                         const VariantPlan& plan, const TournamentProgress& progress = {});
