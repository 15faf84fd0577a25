#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The search of `battle-lab balance`: integer values of a few skill fields
// until every entry's win rate against the field lies within a band round
// 50 %. The objective is a deterministic function of the values (every
// candidate plays the same seeds), but bumpy: a point more of damage can
// turn a match either way. So the search needs no derivative: one
// coordinate sweep over a coarse grid of each range, then a compass
// pattern search round the best point, halving its step down to 1. Every
// candidate is played once; a value seen again comes from the cache.

// How even a roster is, in points of win rate: the largest distance of an
// entry's rate from 50, then the spread (highest rate less lowest). A
// smaller pair is better, the largest distance first.
struct BalanceObjective {
  double largest = 0;
  double spread = 0;

  bool operator<(const BalanceObjective& other) const {
    return largest != other.largest ? largest < other.largest : spread < other.spread;
  }
};

// The objective of win rates given as fractions (0 .. 1).
BalanceObjective objectiveOf(const std::vector<double>& rates);

// One varied value's range, both ends included, from <= to.
struct BalanceRange {
  int64_t from = 0;
  int64_t to = 0;
};

// One candidate played: its values, its objective and the matches spent
// up to and including it.
struct BalanceStep {
  std::vector<int64_t> values;
  BalanceObjective objective;
  uint64_t matchesSpent = 0;
};

struct BalanceSearchPlan {
  std::vector<BalanceRange> ranges;
  std::vector<int64_t> start;  // one per range, inside it
  double band = 5;             // points either side of 50
  uint64_t budget = 0;         // matches at most
  uint64_t matchesPerCandidate = 0;
};

// Why the search stopped.
enum class BalanceStop { Band, Budget, NoMove };

struct BalanceSearch {
  std::vector<BalanceStep> steps;  // every candidate played, in order
  size_t best = 0;                 // index of the best step
  BalanceStop stop = BalanceStop::NoMove;
  uint64_t matchesSpent = 0;
};

// The objective of values; called once per distinct candidate, in an order
// fixed by the plan, so that the search is deterministic.
using BalanceEvaluation = std::function<BalanceObjective(const std::vector<int64_t>&)>;

// The points a sweep tries along a range: at most kSweepPoints, evenly
// spaced, both ends among them.
inline constexpr int64_t kSweepPoints = 9;

// Searches from plan.start. The start is always played (it is what the
// catalogue holds, clamped into the ranges); a candidate that would take
// the matches spent past the budget is not played.
BalanceSearch searchBalance(const BalanceSearchPlan& plan, const BalanceEvaluation& evaluate);
