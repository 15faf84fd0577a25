#include "companion/variants/order_search.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "companion/text/shift_jis_decoder.h"
#include "companion/variants/skill_setting.h"

namespace {

std::string utf8Of(const std::string& shiftJis) {
  ShiftJisDecoder decoder;
  return decoder.decode(shiftJis);
}

std::string joined(const std::vector<std::string>& tokens) {
  return std::accumulate(tokens.begin(), tokens.end(), std::string());
}

std::vector<size_t> allEntries(const Roster& roster) {
  std::vector<size_t> entries(roster.size());
  std::iota(entries.begin(), entries.end(), size_t{1});
  return entries;
}

uint64_t roundMatches(uint64_t matches) { return (matches + kRaceRounds - 1) / kRaceRounds; }

uint64_t winsOf(const Tournament& tournament, size_t entry) {
  for (const EntryTotals& totals : tournament.entries) {
    if (totals.entry == entry) return totals.wins;
  }
  return 0;
}

// What a race shares: the plan, the pairs the entry plays, the budget left.
struct Race {
  const OrderPlan& plan;
  std::vector<std::array<size_t, 2>> pairs;
  uint64_t budgetLeft = 0;
  uint64_t spent = 0;
  const TournamentProgress& progress;
};

const PairedEntryCounts* pairedOf(const VariantFigures& figures, size_t entry) {
  for (const PairedEntryCounts& counts : figures.pairedEntries) {
    if (counts.entry == entry) return &counts;
  }
  return nullptr;
}

// Whether an order of wins over trials, at most apart matches of which
// went otherwise than the leader's, is beaten by the leader's leaderWins:
// the 95 % interval of the paired difference to the leader lies wholly
// below 0. The orders play the same matches, so the luck of a seed they
// share cancels out, and this drops a hopeless order sooner than two
// Wilson intervals apart would. Where apart is a bound and not a count,
// the interval is wider than the count's, never narrower.
bool pairedBelowLeader(uint64_t wins, uint64_t leaderWins, uint64_t apart, uint64_t trials) {
  if (wins >= leaderWins || apart < kMinApartToDrop) return false;
  const uint64_t gap = leaderWins - wins;
  apart = std::max(apart, gap);
  // The matches apart and the gap in wins are both even or both odd.
  if ((apart - gap) % 2 != 0) ++apart;
  const uint64_t leaderOnly = (apart + gap) / 2;
  const uint64_t orderOnly = (apart - gap) / 2;
  return pairedDifference(trials, leaderWins, wins, leaderOnly, orderOnly).high < 0;
}

// Races orders (Shift_JIS lists; the first the list of base) on rounds of
// the matches and gives the winner's index: the most wins among those not
// dropped, the earliest on a tie. Each round is played with the leader as
// the base and only the orders still racing beside it, so that each one's
// matches that went otherwise than the leader's are counted on the common
// seeds. When the lead passes to another order, the matches apart from the
// new leader are bounded by the sum of those from the old one (a match
// that went otherwise than the new leader's went otherwise than the old
// leader's for one of the two), and by what the wins allow.
size_t raceOrders(const PlayInputs& base, const std::vector<std::string>& orders, Race& race) {
  const size_t n = orders.size();
  const size_t entry = race.plan.entry;
  std::vector<uint64_t> wins(n, 0);
  std::vector<uint64_t> apart(n, 0);  // matches that went otherwise than the leader's, at most
  std::vector<bool> alive(n, true);
  std::vector<AppliedVariant> applied;
  for (size_t i = 0; i < n; ++i) {
    applied.push_back(applyVariant(base, {"", nullptr, {ListOrder{entry, utf8Of(orders[i])}}}));
  }
  const uint64_t step = roundMatches(race.plan.matches);
  uint64_t played = 0;
  size_t leader = 0;
  while (played < race.plan.matches) {
    std::vector<size_t> running;
    for (size_t i = 0; i < n; ++i) {
      if (alive[i] && i != leader) running.push_back(i);
    }
    if (running.empty()) break;
    const uint64_t matches = std::min(step, race.plan.matches - played);
    const uint64_t cost = (running.size() + 1) * race.pairs.size() * matches;
    if (cost > race.budgetLeft) break;
    std::vector<AppliedVariant> round;
    for (const size_t i : running) round.push_back(applied[i]);
    VariantPlan play;
    play.seed = static_cast<uint32_t>(race.plan.seed + played);
    play.matches = matches;
    play.pairs = race.pairs;
    play.jobs = race.plan.jobs;
    play.chunkMatches = race.plan.chunkMatches;
    const VariantsRun run = playVariants(applied[leader].inputs, round, play);
    wins[leader] += winsOf(run.base, entry);
    for (size_t k = 0; k < running.size(); ++k) {
      wins[running[k]] += winsOf(run.variants[k].tournament, entry);
      if (const PairedEntryCounts* counts = pairedOf(run.variants[k], entry)) {
        apart[running[k]] += counts->baseOnlyWins + counts->variantOnlyWins;
      }
    }
    played += matches;
    race.budgetLeft -= cost;
    race.spent += cost;
    if (race.progress) race.progress(race.spent, race.spent + race.budgetLeft);
    // Every order still racing has played the same matches. The lead stays
    // where it is on a tie, so that its counts stay exact.
    const uint64_t trials = played * race.pairs.size();
    size_t next = leader;
    for (size_t i = 0; i < n; ++i) {
      if (alive[i] && wins[i] > wins[next]) next = i;
    }
    if (next != leader) {
      for (size_t i = 0; i < n; ++i) {
        if (!alive[i] || i == next) continue;
        const uint64_t both = wins[i] + wins[next];
        apart[i] =
            std::min({i == leader ? apart[next] : apart[i] + apart[next], both, 2 * trials - both});
      }
      apart[next] = 0;
      leader = next;
    }
    const double floor = wilsonInterval(wins[leader], trials).low;
    for (size_t i = 0; i < n; ++i) {
      if (!alive[i] || i == leader) continue;
      if (wilsonInterval(wins[i], trials).high < floor ||
          pairedBelowLeader(wins[i], wins[leader], apart[i], trials)) {
        alive[i] = false;
      }
    }
  }
  size_t winner = 0;
  for (size_t i = 0; i < n; ++i) {
    if (alive[i] && (!alive[winner] || wins[i] > wins[winner])) winner = i;
  }
  return winner;
}

// The distinct lists one move away: two tokens swapped, or one moved.
std::vector<std::string> movesOf(const std::vector<std::string>& tokens) {
  std::set<std::vector<std::string>> seen;
  std::vector<std::string> moves;
  const auto keep = [&](const std::vector<std::string>& order) {
    if (order != tokens && seen.insert(order).second) moves.push_back(joined(order));
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    for (size_t j = i + 1; j < tokens.size(); ++j) {
      std::vector<std::string> swapped = tokens;
      std::swap(swapped[i], swapped[j]);
      keep(swapped);
    }
  }
  for (size_t i = 0; i < tokens.size(); ++i) {
    for (size_t j = 0; j < tokens.size(); ++j) {
      if (i == j) continue;
      std::vector<std::string> moved = tokens;
      const std::string token = moved[i];
      moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(i));
      moved.insert(moved.begin() + static_cast<std::ptrdiff_t>(j), token);
      keep(moved);
    }
  }
  return moves;
}

// Every distinct order of the tokens, the current first, or nothing when
// there are more than kMaxRacedOrders.
std::vector<std::string> everyOrder(const std::vector<std::string>& tokens) {
  std::vector<std::string> sorted = tokens;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> orders = {joined(tokens)};
  do {
    if (sorted != tokens) orders.push_back(joined(sorted));
    if (orders.size() > kMaxRacedOrders) return {};
  } while (std::next_permutation(sorted.begin(), sorted.end()));
  return orders;
}

std::vector<std::string> tokensOf(const std::string& list) {
  std::vector<std::string> tokens;
  for (size_t i = 0; i + 1 < list.size(); i += 2) tokens.push_back(list.substr(i, 2));
  return tokens;
}

}  // namespace

uint64_t leastOrderBudget(const PlayInputs& base, const OrderPlan& plan) {
  const uint64_t pairs = 2 * (base.roster.size() - 1);
  return 2 * pairs * roundMatches(plan.matches) + 2 * pairs * plan.matches;
}

OrderResult searchOrder(const PlayInputs& base, const OrderPlan& plan,
                        const TournamentProgress& progress) {
  if (plan.entry < 1 || plan.entry > base.roster.size()) {
    throw VariantError("entry " + std::to_string(plan.entry) + " is not in the roster (" +
                       std::to_string(base.roster.size()) + " entries)");
  }
  const RosterEntry& entry = base.roster[plan.entry - 1];
  const std::vector<std::string> tokens = listTokens(entry);
  if (tokens.size() < 2) {
    throw VariantError("entry " + std::to_string(plan.entry) +
                       "'s list has one skill: no other order");
  }
  if (base.roster.size() < 2) throw VariantError("the roster has no other entry to play");
  const uint64_t least = leastOrderBudget(base, plan);
  if (plan.budget < least) {
    throw VariantError("a budget of " + std::to_string(plan.budget) +
                       " matches is less than one round of the search and the final comparison (" +
                       std::to_string(least) + " matches with these --matches)");
  }
  OrderResult result;
  result.entry = plan.entry;
  result.current = utf8Of(joined(tokens));
  const std::vector<std::array<size_t, 2>> pairs = pairsWith(plan.entry, allEntries(base.roster));
  const uint64_t full = pairs.size() * plan.matches;
  const uint64_t finalCost = 2 * full;
  Race race{plan, pairs, plan.budget - finalCost, 0, progress};

  std::string best = joined(tokens);
  const std::vector<std::string> orders = everyOrder(tokens);
  if (!orders.empty() && orders.size() * full <= race.budgetLeft) {
    result.exhaustive = true;
    result.ordersTried = orders.size();
    best = orders[raceOrders(base, orders, race)];
  } else {
    // From the current order to the winner of its moves, never back to an
    // order already raced, so the walk ends.
    std::set<std::string> raced = {best};
    PlayInputs incumbent = base;
    result.ordersTried = 1;
    for (;;) {
      std::vector<std::string> candidates = {best};
      for (const std::string& move : movesOf(tokensOf(best))) {
        if (raced.insert(move).second) candidates.push_back(move);
      }
      if (candidates.size() == 1 || race.budgetLeft < 2 * pairs.size() * roundMatches(plan.matches))
        break;
      result.ordersTried += candidates.size() - 1;
      const size_t winner = raceOrders(incumbent, candidates, race);
      if (winner == 0) break;
      best = candidates[winner];
      incumbent = applyVariant(base, {"", nullptr, {ListOrder{plan.entry, utf8Of(best)}}}).inputs;
    }
  }
  result.best = utf8Of(best);
  result.searchMatches = race.spent;

  VariantPlan play;
  play.seed = plan.seed;
  play.matches = plan.matches;
  play.pairs = pairs;
  play.jobs = plan.jobs;
  play.chunkMatches = plan.chunkMatches;
  result.final = playVariants(
      base, {applyVariant(base, {"", nullptr, {ListOrder{plan.entry, result.best}}})}, play);
  result.matchesSpent = race.spent + finalCost;
  if (progress) progress(result.matchesSpent, result.matchesSpent);
  const uint64_t before = winsOf(result.final.base, plan.entry);
  const uint64_t after = winsOf(result.final.variants[0].tournament, plan.entry);
  result.currentRate = wilsonInterval(before, full);
  result.bestRate = wilsonInterval(after, full);
  for (const PairedEntryCounts& counts : result.final.variants[0].pairedEntries) {
    if (counts.entry != plan.entry) continue;
    result.difference = pairedDifference(counts.matches, before, after, counts.baseOnlyWins,
                                         counts.variantOnlyWins);
  }
  return result;
}

std::string rosterLine(const RosterEntry& entry, const std::string& shortnames) {
  return std::to_string(entry.hp) + " " + std::to_string(entry.moves) + " " +
         std::to_string(entry.sense) + " " + shortnames + " " + utf8Of(entry.name);
}
