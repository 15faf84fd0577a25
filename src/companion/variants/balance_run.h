#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "companion/tournament/tournament.h"
#include "companion/tournament/tournament_play.h"
#include "companion/variants/balance_search.h"
#include "companion/variants/variant.h"

// `battle-lab balance` on the files of a run: the --vary fields read and
// checked against the catalogue, every candidate played as a round robin
// on the same seeds, and the best confirmed on a second set of seeds.

// One varied field: SHORTNAME.FIELD=FROM..TO, shortname UTF-8.
struct BalanceVary {
  std::string shortname;
  std::string field;  // an integer or flag field, or option1 .. option5
  BalanceRange range;
  int32_t skill = 0;           // its index in the catalogue
  int64_t catalogueValue = 0;  // what the catalogue holds
};

// The limits of the options.
inline constexpr double kDefaultBand = 5;
inline constexpr double kMaxBand = 50;
inline constexpr uint64_t kDefaultBalanceMatches = 200;  // per ordered pair and candidate
inline constexpr uint64_t kDefaultBudgetRounds = 60;     // candidates, when --budget is not given
inline constexpr size_t kMaxVaries = 8;

// Reads one --vary text against catalogue. Throws VariantError saying what
// is wrong: no such skill, no numeric field, no range, an empty or reversed
// range, or an end the reader would clamp or refuse.
BalanceVary readVary(const std::string& text, const Catalogue& catalogue);

// Throws VariantError when one skill's field is varied twice.
void refuseRepeatedVaries(const std::vector<BalanceVary>& varies);

// The number a numeric field of a skill holds.
int64_t fieldValue(const Catalogue& catalogue, int32_t skill, const std::string& field);

// The variant that sets each varied field to its value.
Variant balanceVariant(const std::vector<BalanceVary>& varies, const std::vector<int64_t>& values);

struct BalancePlan {
  uint32_t seed = 0;
  uint64_t matches = kDefaultBalanceMatches;
  uint64_t budget = 0;  // matches; 0: kDefaultBudgetRounds rounds
  double band = kDefaultBand;
  unsigned jobs = 1;
};

struct BalanceRun {
  std::vector<BalanceVary> varies;
  BalancePlan plan;
  uint64_t matchesPerRound = 0;
  BalanceSearch search;
  std::vector<int64_t> chosen;
  Tournament before;  // the catalogue's own values, on the search's seeds
  Tournament after;   // the chosen values, the same seeds
  // The same two on the confirming seeds: match m plays seed + matches + m,
  // so the two sets do not overlap.
  uint32_t confirmSeed = 0;
  Tournament beforeConfirmed;
  Tournament afterConfirmed;
};

// The matches of one round robin of roster.
uint64_t roundMatches(const Roster& roster, uint64_t matchesPerPair);

// The win rates against the field of a tournament's entries, in roster order.
std::vector<double> entryRates(const Tournament& tournament);

// Plays the search. progress counts matches against the budget, then the
// confirmation's.
BalanceRun runBalance(const PlayInputs& base, const std::vector<BalanceVary>& varies,
                      const BalancePlan& plan, const TournamentProgress& progress = {});
