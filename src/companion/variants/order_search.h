#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "companion/tournament/tournament_play.h"
#include "companion/tournament/wilson_interval.h"
#include "companion/variants/paired_difference.h"
#include "companion/variants/variant.h"
#include "companion/variants/variant_play.h"

// A search for the order of one entry's skill list that wins most against
// the rest of the roster. Every order is a variant of the list, played on
// the same matches (the entry against each other entry, both sides), so
// orders are compared on common seeds. Candidates race: they are played in
// rounds of the matches, and one is dropped, and played no more, once its
// Wilson interval lies wholly below the leader's or the 95 % interval of
// its paired difference to the leader lies wholly below 0, so most matches
// go to the close ones. When the budget can pay for every distinct order
// at the full matches, every order races; otherwise a local search races
// the moves of the current order (two skills swapped, one moved to another
// place) and goes to the winner, until no move wins or the budget is
// spent: a local optimum against this roster, at this precision. The best
// order is then played against the current one at the full matches, for
// the figures it reports.

// The most orders raced at once.
inline constexpr size_t kMaxRacedOrders = 5040;
// The rounds a candidate's matches are cut into.
inline constexpr uint64_t kRaceRounds = 16;
// The fewest matches that went otherwise than the leader's on which the
// paired interval drops an order: on fewer, a handful of matches all lost
// gives a normal interval of no width, which says more than they do.
inline constexpr uint64_t kMinApartToDrop = 10;
inline constexpr uint64_t kDefaultOrderBudget = 1000000;

struct OrderPlan {
  size_t entry = 0;  // from 1
  uint64_t budget = kDefaultOrderBudget;
  uint64_t matches = kDefaultMatchesPerPair;
  uint32_t seed = 0;
  unsigned jobs = 1;
  uint64_t chunkMatches = kDefaultChunkMatches;
};

struct OrderResult {
  size_t entry = 0;
  std::string current;  // the list as the roster has it, UTF-8
  std::string best;
  bool exhaustive = false;  // every distinct order raced
  uint64_t ordersTried = 0;
  uint64_t searchMatches = 0;  // spent racing
  uint64_t matchesSpent = 0;   // racing and the final comparison
  VariantsRun final;           // base: the current order; variants[0]: the best
  RateInterval currentRate;
  RateInterval bestRate;
  PairedDifference difference;  // best less current
};

// The matches of one round of two orders and of the final comparison: less
// than that cannot search at all.
uint64_t leastOrderBudget(const PlayInputs& base, const OrderPlan& plan);

// Throws VariantError for an entry not in the roster, a list of one skill,
// a roster of one entry, or a budget below leastOrderBudget (saying it).
OrderResult searchOrder(const PlayInputs& base, const OrderPlan& plan,
                        const TournamentProgress& progress = {});

// The entry's line of chara.txt with its list in order shortnames, in
// UTF-8: hit points, moves, sense, the list and the name, blank-separated.
std::string rosterLine(const RosterEntry& entry, const std::string& shortnames);
