#include "companion/variants/balance_search.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kPoints = 100;
constexpr double kEven = 0.5;

class Searcher {
 public:
  Searcher(const BalanceSearchPlan& plan, const BalanceEvaluation& evaluate)
      : plan_(plan), evaluate_(evaluate) {}

  // Plays values unless cached; false when the budget forbids it or the
  // search has already stopped.
  bool tryValues(const std::vector<int64_t>& values) {
    if (stopped_) return false;
    if (cache_.count(values)) return true;
    if (result_.matchesSpent + plan_.matchesPerCandidate > plan_.budget) {
      stop(BalanceStop::Budget);
      return false;
    }
    BalanceStep step;
    step.values = values;
    step.objective = evaluate_(values);
    result_.matchesSpent += plan_.matchesPerCandidate;
    step.matchesSpent = result_.matchesSpent;
    cache_.emplace(values, result_.steps.size());
    result_.steps.push_back(step);
    if (result_.steps.size() == 1 || step.objective < bestObjective()) {
      result_.best = result_.steps.size() - 1;
    }
    if (bestObjective().largest <= plan_.band) stop(BalanceStop::Band);
    return true;
  }

  const std::vector<int64_t>& bestValues() const { return result_.steps[result_.best].values; }
  BalanceObjective bestObjective() const { return result_.steps[result_.best].objective; }
  bool stopped() const { return stopped_; }
  void stop(BalanceStop why) {
    if (stopped_) return;
    stopped_ = true;
    result_.stop = why;
  }
  BalanceSearch result() const { return result_; }

 private:
  const BalanceSearchPlan& plan_;
  const BalanceEvaluation& evaluate_;
  std::map<std::vector<int64_t>, size_t> cache_;
  BalanceSearch result_;
  bool stopped_ = false;
};

// The sweep's points along a range, ascending, without repeats.
std::vector<int64_t> sweepPoints(const BalanceRange& range) {
  std::vector<int64_t> points;
  const int64_t width = range.to - range.from;
  const int64_t count = std::min<int64_t>(kSweepPoints, width + 1);
  for (int64_t k = 0; k < count; ++k) {
    points.push_back(count == 1 ? range.from : range.from + width * k / (count - 1));
  }
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

// The first step of the pattern search: the sweep's spacing, halved, so
// that the search starts between the sweep's points.
int64_t firstStep(const std::vector<BalanceRange>& ranges) {
  int64_t step = 1;
  for (const BalanceRange& range : ranges) {
    step = std::max(step, (range.to - range.from) / (2 * (kSweepPoints - 1)));
  }
  return step;
}

}  // namespace

BalanceObjective objectiveOf(const std::vector<double>& rates) {
  BalanceObjective objective;
  if (rates.empty()) return objective;
  const auto [low, high] = std::minmax_element(rates.begin(), rates.end());
  for (const double rate : rates) {
    objective.largest = std::max(objective.largest, kPoints * std::fabs(rate - kEven));
  }
  objective.spread = kPoints * (*high - *low);
  return objective;
}

BalanceSearch searchBalance(const BalanceSearchPlan& plan, const BalanceEvaluation& evaluate) {
  Searcher searcher(plan, evaluate);
  const size_t dims = plan.ranges.size();
  searcher.tryValues(plan.start);
  if (searcher.stopped() || dims == 0) {
    if (!searcher.stopped()) searcher.stop(BalanceStop::NoMove);
    return searcher.result();
  }
  // One sweep of each coordinate in turn, the others at the best so far.
  for (size_t d = 0; d < dims && !searcher.stopped(); ++d) {
    const std::vector<int64_t> centre = searcher.bestValues();
    for (const int64_t value : sweepPoints(plan.ranges[d])) {
      std::vector<int64_t> candidate = centre;
      candidate[d] = value;
      if (!searcher.tryValues(candidate)) break;
    }
  }
  // Compass moves round the best point: the first move that improves is
  // taken; when none does, the step halves; at step 1 with no move, done.
  for (int64_t step = firstStep(plan.ranges); !searcher.stopped();) {
    bool moved = false;
    for (size_t d = 0; d < dims && !moved && !searcher.stopped(); ++d) {
      for (const int64_t sign : {-1, +1}) {
        std::vector<int64_t> candidate = searcher.bestValues();
        const BalanceObjective before = searcher.bestObjective();
        candidate[d] =
            std::clamp(candidate[d] + sign * step, plan.ranges[d].from, plan.ranges[d].to);
        if (!searcher.tryValues(candidate)) break;
        if (searcher.bestObjective() < before) {
          moved = true;
          break;
        }
      }
    }
    if (searcher.stopped()) break;
    if (!moved) {
      if (step == 1) {
        searcher.stop(BalanceStop::NoMove);
      } else {
        step /= 2;
      }
    }
  }
  return searcher.result();
}
