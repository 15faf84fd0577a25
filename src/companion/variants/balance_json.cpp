/*
 * Renders a finished balance run twice: as a text table and as JSON. Both take the values from the
 * run and recompute rates, intervals and objectives from the tournaments' win counts, so the two
 * forms agree. The search's rounds and the confirming rounds go through the same helpers. The JSON
 * is also input to readBalanceFigures, which recomputes the figures and refuses a file that
 * disagrees, so keys, order of entries and precision are a contract between the two.
 */
#include "companion/variants/balance_json.h"

#include <nlohmann/json.hpp>

#include "companion/output/formatted_text.h"
#include "companion/tournament/wilson_interval.h"

namespace {

using Json = nlohmann::ordered_json;

RateInterval rateOf(const EntryTotals& entry) { return wilsonInterval(entry.wins, entry.matches); }

// Writes the counts beside the rates, because the reader derives the rates again from wins and
// matches. The doubles go out unrounded: one rounded to three places would fail that comparison.
Json entriesJson(const Tournament& t) {
  Json entries = Json::array();
  for (const EntryTotals& e : t.entries) {
    const RateInterval r = rateOf(e);
    entries.push_back({{"entry", e.entry},
                       {"name", e.name},
                       {"matches", e.matches},
                       {"wins", e.wins},
                       {"rate", r.rate},
                       {"low", r.low},
                       {"high", r.high}});
  }
  return entries;
}

Json objectiveJson(const BalanceObjective& o) {
  return {{"largest", o.largest}, {"spread", o.spread}};
}

// Pairs the rows by position, not by entry number, so both tournaments must list their entries in
// the same order. Number and name are taken from before.
void appendRates(std::string& out, const char* title, const Tournament& before,
                 const Tournament& after) {
  appendf(out, "\n%s\nentry  before   95 %% interval    after    95 %% interval    name\n", title);
  // Stops at the shorter list, so unequal lists lose rows instead of reading past the end.
  for (size_t i = 0; i < before.entries.size() && i < after.entries.size(); ++i) {
    const RateInterval b = rateOf(before.entries[i]);
    const RateInterval a = rateOf(after.entries[i]);
    appendf(out, "%5llu  %5.1f %%  %5.1f - %5.1f %%  %5.1f %%  %5.1f - %5.1f %%  %s\n",
            (unsigned long long)before.entries[i].entry, percent(b.rate), percent(b.low),
            percent(b.high), percent(a.rate), percent(a.low), percent(a.high),
            before.entries[i].name.c_str());
  }
  // Taken over the full lists, not just the rows printed above.
  const BalanceObjective ob = objectiveOf(entryRates(before));
  const BalanceObjective oa = objectiveOf(entryRates(after));
  appendf(out, "largest distance from 50 %%: %.1f -> %.1f points; spread %.1f -> %.1f points\n",
          ob.largest, oa.largest, ob.spread, oa.spread);
}

}  // namespace

// A stop without a row in the table gives an empty word, which stopOf in the reader would refuse.
// A new way to stop therefore needs a row there.
const char* balanceStopWord(BalanceStop stop) {
  for (const BalanceStopWord& known : kBalanceStopWords) {
    if (known.stop == stop) return known.word;
  }
  return "";
}

std::string balanceTable(const BalanceRun& run) {
  std::string out;
  // The casts make the arguments fit %llu, since uint64_t is unsigned long on some platforms. The
  // doubled percent signs elsewhere print as one.
  appendf(out,
          "seed %llu, %llu matches per pair, band +-%.1f points; %zu candidates, %llu matches "
          "spent of %llu; stopped: %s\n\n",
          (unsigned long long)run.plan.seed, (unsigned long long)run.plan.matches, run.plan.band,
          run.search.steps.size(), (unsigned long long)run.search.matchesSpent,
          (unsigned long long)run.plan.budget, balanceStopWord(run.search.stop));
  out += "field                 catalogue   chosen   range\n";
  // chosen runs in step with varies and must be at least as long, here and in the JSON below.
  for (size_t i = 0; i < run.varies.size(); ++i) {
    const BalanceVary& v = run.varies[i];
    const std::string name = v.shortname + "." + v.field;
    appendf(out, "%-20s  %9lld  %7lld   %lld..%lld\n", name.c_str(), (long long)v.catalogueValue,
            (long long)run.chosen[i], (long long)v.range.from, (long long)v.range.to);
  }
  appendRates(out, "win rate against the field, the search's seeds", run.before, run.after);
  // The confirming seed follows the search's matches: with seed 7 and 1000 matches it is 1007,
  // which is what the reader requires. No line end here, as appendRates starts with one.
  appendf(out, "\nconfirmed on seed %llu (matches seed+%llu .. ), not seen by the search:",
          (unsigned long long)run.confirmSeed, (unsigned long long)run.plan.matches);
  // With an empty title the line above serves as the heading, followed by a blank line.
  appendRates(out, "", run.beforeConfirmed, run.afterConfirmed);
  return out;
}

// Builds the object in the order of the assignments, which ordered_json keeps in the output. The
// key names must match the constants in balance_reader.cpp.
std::string balanceJson(const BalanceRun& run) {
  Json root;
  root["kind"] = kBalanceJsonKind;
  root["seed"] = run.plan.seed;
  root["matches"] = run.plan.matches;
  root["band"] = run.plan.band;
  root["budget"] = run.plan.budget;
  root["matches_per_round"] = run.matchesPerRound;
  root["matches_spent"] = run.search.matchesSpent;
  root["stop"] = balanceStopWord(run.search.stop);
  Json fields = Json::array();
  for (size_t i = 0; i < run.varies.size(); ++i) {
    const BalanceVary& v = run.varies[i];
    fields.push_back({{"shortname", v.shortname},
                      {"field", v.field},
                      {"from", v.range.from},
                      {"to", v.range.to},
                      {"catalogue", v.catalogueValue},
                      {"chosen", run.chosen[i]}});
  }
  root["fields"] = fields;
  Json steps = Json::array();
  for (const BalanceStep& s : run.search.steps) {
    // The values stand in the order of the fields array, which is how the reader assigns them to
    // fields.
    steps.push_back({{"values", s.values},
                     {"matches_spent", s.matchesSpent},
                     {"largest", s.objective.largest},
                     {"spread", s.objective.spread}});
  }
  root["steps"] = steps;
  // An index from 0 into steps, not a count.
  root["best"] = run.search.best;
  root["before"] = {{"objective", objectiveJson(objectiveOf(entryRates(run.before)))},
                    {"entries", entriesJson(run.before)}};
  root["after"] = {{"objective", objectiveJson(objectiveOf(entryRates(run.after)))},
                   {"entries", entriesJson(run.after)}};
  root["confirm_seed"] = run.confirmSeed;
  root["before_confirmed"] = {
      {"objective", objectiveJson(objectiveOf(entryRates(run.beforeConfirmed)))},
      {"entries", entriesJson(run.beforeConfirmed)}};
  root["after_confirmed"] = {
      {"objective", objectiveJson(objectiveOf(entryRates(run.afterConfirmed)))},
      {"entries", entriesJson(run.afterConfirmed)}};
  // With the replace handler, bytes that are not valid UTF-8 in a name become the replacement
  // character; the default handler would throw and lose the whole file.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
