#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "companion/tournament/json_fields.h"
#include "companion/tournament/wilson_interval.h"
#include "companion/variants/balance_json.h"
#include "companion/variants/balance_search.h"

// The figures of a balance run as `battle-lab report` draws them, read back
// from the JSON that `battle-lab balance --json` writes ("kind":
// "balance"): what was varied and chosen, every candidate the search
// played, and each entry's win rate before and after on the search's seeds
// and on the confirming ones.

// The most candidates a file may list: far more than a search spends on
// the few fields it varies, and few enough that the page of them stays a
// page.
inline constexpr size_t kMaxBalanceSteps = 100000;

// One varied field as the file gives it.
struct BalanceFieldFigures {
  std::string shortname;  // UTF-8
  std::string field;
  BalanceRange range;
  int64_t catalogueValue = 0;
  int64_t chosen = 0;
};

// One entry's win rate against the field, with its 95 % interval.
struct BalanceEntryRate {
  uint64_t entry = 0;  // from 1, in roster order
  std::string name;    // UTF-8
  RateInterval rate;
};

// One round robin: its objective and its entries' rates, in roster order.
struct BalanceRound {
  BalanceObjective objective;
  std::vector<BalanceEntryRate> entries;
};

struct BalanceFigures {
  uint32_t seed = 0;
  uint64_t matches = 0;  // per ordered pair and candidate
  double band = 0;       // points either side of 50
  uint64_t budget = 0;
  uint64_t matchesPerRound = 0;
  uint64_t matchesSpent = 0;
  BalanceStop stop = BalanceStop::NoMove;
  std::vector<BalanceFieldFigures> fields;
  std::vector<BalanceStep> steps;
  size_t best = 0;
  BalanceRound before;  // the catalogue's own values, the search's seeds
  BalanceRound after;   // the chosen values, the same seeds
  uint32_t confirmSeed = 0;
  BalanceRound beforeConfirmed;
  BalanceRound afterConfirmed;
};

// Reads the balance figures of a file's top level (its "kind" already
// read) and checks them against each other: every count within bounds,
// each entry's rate and interval those of its wins and matches, the same
// entries in all four round robins, each playing every other entry both
// sides; each objective that of its entries' rates; every step one round
// more than the one before, its values inside the fields' ranges, the
// first the catalogue's values, the best the first least and holding the
// chosen values, the stop what the steps say. Throws TournamentError
// naming the file and the place.
BalanceFigures readBalanceFigures(const JsonFields& top);
