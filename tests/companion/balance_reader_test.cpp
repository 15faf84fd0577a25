// The reader of a balance run's JSON: it takes back what `battle-lab
// balance` wrote, and refuses a file whose figures contradict each other
// (an interval not its wins', an objective not its rates', steps that do
// not add up, a best that is not the least, a stop the steps deny) with
// one line naming the file and the place; `battle-lab report` then writes
// no page and exits with status 1.

#include "companion/variants/balance_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "companion/variants/balance_json.h"
#include "companion/variants/balance_run.h"
#include "companion/variants/variants_reader.h"
#include "companion_support.h"
#include "figures_file_support.h"
#include "test_support.h"

namespace {

using figures_file_support::exampleInputs;
using figures_file_support::expectRefused;
using figures_file_support::Spoiled;
using nlohmann::json;
using test_support::TempDir;

// Two fields of the examples, a few matches a pair: the search ends with
// no move, outside the band.
BalanceRun exampleRun() {
  // The inputs stay in a local because both calls below draw on them: the ranges are read against
  // the same catalogue the matches are played with.
  const PlayInputs inputs = exampleInputs();
  BalancePlan plan;
  // The seed is fixed so that the run repeats itself: the refusal cases further down count on this
  // search ending with no_move.
  plan.seed = 2;
  plan.matches = 6;
  plan.jobs = 2;
  return runBalance(inputs,
                    {readVary("雨.damage=0..20", *inputs.catalogue),
                     readVary("岩.damage=5..30", *inputs.catalogue)},
                    plan);
}

// One field with a wide band: the search ends inside it.
BalanceRun inBandRun() {
  const PlayInputs inputs = exampleInputs();
  BalancePlan plan;
  plan.seed = 2;
  plan.matches = 6;
  // A rate may lie up to 30 points from even, so anything from 20 % to 80 % counts as inside. That
  // width is what lets this search stop at the band, which exampleRun's does not.
  plan.band = 30;
  return runBalance(inputs, {readVary("雨.damage=0..20", *inputs.catalogue)}, plan);
}

const std::string& exampleJson() {
  // The static local plays the search on the first call only; later calls return the same text, so
  // the tests that share it do not play the matches again. They spoil a parsed document, never
  // this string.
  static const std::string text = balanceJson(exampleRun());
  return text;
}

TEST(BalanceReader, TakesBackWhatTheWriterWrote) {
  // This test plays its own run instead of using exampleJson because it needs the structures the
  // writer was given, to hold the parsed figures against them.
  const BalanceRun run = exampleRun();
  const FiguresFile read = parseFiguresFile(balanceJson(run), "b.json");
  // The parser returns a variant. The fatal check ends the test here, before std::get would throw
  // on another alternative.
  ASSERT_TRUE(std::holds_alternative<BalanceFigures>(read));
  const BalanceFigures& f = std::get<BalanceFigures>(read);
  EXPECT_EQ(f.seed, run.plan.seed);
  EXPECT_EQ(f.matches, run.plan.matches);
  EXPECT_EQ(f.budget, run.plan.budget);
  EXPECT_EQ(f.matchesPerRound, run.matchesPerRound);
  EXPECT_EQ(f.matchesSpent, run.search.matchesSpent);
  EXPECT_EQ(f.stop, run.search.stop);
  EXPECT_EQ(f.best, run.search.best);
  EXPECT_EQ(f.confirmSeed, run.confirmSeed);
  // Fatal on a wrong size, because the loop indexes f.fields, run.varies and run.chosen with the
  // same k.
  ASSERT_EQ(f.fields.size(), 2u);
  for (size_t k = 0; k < f.fields.size(); ++k) {
    EXPECT_EQ(f.fields[k].shortname, run.varies[k].shortname);
    EXPECT_EQ(f.fields[k].field, run.varies[k].field);
    EXPECT_EQ(f.fields[k].range.from, run.varies[k].range.from);
    EXPECT_EQ(f.fields[k].range.to, run.varies[k].range.to);
    EXPECT_EQ(f.fields[k].catalogueValue, run.varies[k].catalogueValue);
    // The chosen values are not part of varies but a list parallel to it: chosen[0] belongs to
    // 雨.damage and chosen[1] to 岩.damage.
    EXPECT_EQ(f.fields[k].chosen, run.chosen[k]);
  }
  ASSERT_EQ(f.steps.size(), run.search.steps.size());
  for (size_t i = 0; i < f.steps.size(); ++i) {
    EXPECT_EQ(f.steps[i].values, run.search.steps[i].values);
    EXPECT_EQ(f.steps[i].matchesSpent, run.search.steps[i].matchesSpent);
    // These are doubles compared with plain equality, without a tolerance, so the objective has to
    // survive writing and parsing unchanged. A writer that rounded its figures would fail here.
    EXPECT_EQ(f.steps[i].objective.largest, run.search.steps[i].objective.largest);
    EXPECT_EQ(f.steps[i].objective.spread, run.search.steps[i].objective.spread);
  }
  // Pairs each round as read with the tournament that was played for it, so one loop checks the
  // four. The members are references into f and run, which both outlive the array.
  const struct {
    const BalanceRound& read;
    const Tournament& played;
  } rounds[] = {{f.before, run.before},
                {f.after, run.after},
                {f.beforeConfirmed, run.beforeConfirmed},
                {f.afterConfirmed, run.afterConfirmed}};
  for (const auto& [read, played] : rounds) {
    ASSERT_EQ(read.entries.size(), played.entries.size());
    for (size_t i = 0; i < read.entries.size(); ++i) {
      EXPECT_EQ(read.entries[i].entry, played.entries[i].entry);
      EXPECT_EQ(read.entries[i].name, played.entries[i].name);
      // The counts are what is compared: wins come back as successes and matches as trials. That
      // the interval follows from them is checked by the refusal cases in the next test.
      EXPECT_EQ(read.entries[i].rate.successes, played.entries[i].wins);
      EXPECT_EQ(read.entries[i].rate.trials, played.entries[i].matches);
    }
  }
  // A search that ends inside the band reads too.
  const FiguresFile band = parseFiguresFile(balanceJson(inBandRun()), "b.json");
  ASSERT_TRUE(std::holds_alternative<BalanceFigures>(band));
  EXPECT_EQ(std::get<BalanceFigures>(band).stop, BalanceStop::Band);
}

// A rate a hair off, beyond what rounding leaves.
constexpr double kOff = 1e-6;

// Each case makes one edit to a good document and gives the full message expected, place included.
// An edit must therefore break the rule it is named for without first tripping another that would
// be reported in its stead.
TEST(BalanceReader, RefusesAFileWhoseFiguresContradictEachOther) {
  const json file = json::parse(exampleJson());
  // The cases that set the stop to band or budget are contradictions only if the file truly ends
  // with no_move, so that is settled first.
  ASSERT_EQ(file["stop"], "no_move");
  ASSERT_GE(file["steps"].size(), 4u);
  // Taken from the file so that an edit can shift a count by exactly one round and still leave a
  // multiple of it.
  const uint64_t round = file["matches_per_round"];
  // A step that exists but is not the best: 1 when the best is 0, otherwise 0. With an index past
  // the end the file would be refused as naming no step, and the comparison of objectives would
  // not be reached.
  const size_t other = file["best"] == 0 ? 1 : 0;
  const Spoiled cases[] = {
      // Shape and bounds.
      {"no steps", [](json& d) { d.erase("steps"); }, "f.json: steps: is missing"},
      {"a band as text", [](json& d) { d["band"] = "5"; }, "f.json: band: is not a finite number"},
      {"a band of 0", [](json& d) { d["band"] = 0; }, "f.json: band: lies outside (0, 50]"},
      {"a seed beyond 32 bits", [](json& d) { d["seed"] = uint64_t{1} << 32; },
       "f.json: seed: is beyond 32 bits"},
      {"an unknown stop", [](json& d) { d["stop"] = "tired"; },
       "f.json: stop: is none of \"band\", \"budget\" and \"no_move\""},
      {"too many fields",
       [](json& d) {
         while (d["fields"].size() <= kMaxVaries) d["fields"].push_back(d["fields"][0]);
       },
       "f.json: fields: holds 9 fields, not 1 to 8"},
      {"too many steps", [](json& d) { d["steps"] = json::array_t(kMaxBalanceSteps + 1, nullptr); },
       "f.json: steps: holds 100001 steps, not 1 to 100000"},
      {"a step further from even than a rate can be",
       [](json& d) { d["steps"][4]["largest"] = 50.5; },
       "f.json: steps[4].largest: lies outside 0 .. 50 points"},
      {"a value outside its range", [](json& d) { d["steps"][1]["values"][1] = 31; },
       "f.json: steps[1].values[1]: lies outside its field's range"},
      // The rates against their counts, the objectives against the rates.
      {"an interval not its wins'",
       [](json& d) {
         // Only the interval's lower end moves; wins and matches stay as they were. The reader has
         // to work the interval out again from the counts to notice.
         d["after"]["entries"][1]["low"] = d["after"]["entries"][1]["low"].get<double>() + kOff;
       },
       "f.json: after.entries[1].low: is not what its wins and matches give"},
      {"an objective not its rates'",
       [](json& d) {
         // The entries keep their rates and only the stated spread moves, so the contradiction
         // lies between the round's summary and its own entries.
         d["before_confirmed"]["objective"]["spread"] =
             d["before_confirmed"]["objective"]["spread"].get<double>() + kOff;
       },
       "f.json: before_confirmed.objective: is not that of its entries' rates"},
      {"another entry after", [](json& d) { d["after_confirmed"]["entries"][2]["name"] = "X"; },
       "f.json: after_confirmed.entries[2]: has another name than before"},
      {"another round robin", [round](json& d) { d["matches_per_round"] = round / 2; },
       "f.json: matches_per_round: is not one round robin of the entries"},
      // The steps against each other and the stop.
      {"a step of no matches",
       [](json& d) { d["steps"][2]["matches_spent"] = d["steps"][1]["matches_spent"]; },
       "f.json: steps[2].matches_spent: is not one round more than the step before"},
      {"spent less than the steps",
       [round](json& d) { d["matches_spent"] = d["matches_spent"].get<uint64_t>() - round; },
       "f.json: matches_spent: is not the last step's"},
      {"spent beyond the budget",
       [](json& d) { d["budget"] = d["matches_spent"].get<uint64_t>() - 1; },
       "f.json: matches_spent: is beyond the budget"},
      {"a candidate twice", [](json& d) { d["steps"][3]["values"] = d["steps"][0]["values"]; },
       "f.json: steps[3]: plays values played before"},
      {"a start not the catalogue's",
       [](json& d) { d["fields"][0]["catalogue"] = d["fields"][0]["catalogue"].get<int>() + 1; },
       "f.json: steps[0]: is not the catalogue's values inside the ranges"},
      {"no such best", [](json& d) { d["best"] = d["steps"].size(); }, "f.json: best: is no step"},
      {"a best that is not the least", [other](json& d) { d["best"] = other; },
       "f.json: best: is not the first step of the least objective"},
      {"chosen not the best's",
       [](json& d) { d["fields"][1]["chosen"] = d["fields"][1]["chosen"].get<int>() == 5 ? 6 : 5; },
       "f.json: fields[1].chosen: is not the best step's value"},
      {"a stop at the band outside it", [](json& d) { d["stop"] = "band"; },
       "f.json: stop: is band, but the last step is not the best inside it"},
      {"a stop at the budget with rounds left", [](json& d) { d["stop"] = "budget"; },
       "f.json: stop: is budget, but the budget holds another round"},
      {"a confirming seed that overlaps", [](json& d) { d["confirm_seed"] = d["seed"]; },
       "f.json: confirm_seed: is not the seed after the search's matches"},
  };
  // These all start from the run that found no move. The case after the loop needs a step inside
  // the band, so it starts from inBandRun instead.
  for (const Spoiled& c : cases) expectRefused(exampleJson(), c);

  // A search inside the band that says it found no move.
  expectRefused(balanceJson(inBandRun()),
                {"in the band but no move", [](json& d) { d["stop"] = "no_move"; },
                 "f.json: stop: is not band, but a step lies inside the band"});
}

TEST(BalanceReader, ReportRefusesABadFileWithOneLineAndNoPage) {
  TempDir folder;
  json document = json::parse(exampleJson());
  // One past the last index: with 10 steps the valid values are 0 to 9, and 10 is the smallest
  // that must be refused.
  document["best"] = document["steps"].size();
  test_support::writeFile(folder.file("bad.json"), document.dump());
  // The program runs inside the folder and gets a relative name, which is why the message below
  // begins with bad.json and not with a full path.
  const companion_support::ProgramRun run =
      companion_support::runLab("report bad.json --html bad.html", folder.path().string());
  EXPECT_EQ(run.status, 1);
  // The whole of the error output is compared, so a second line or a missing line end fails as
  // well.
  EXPECT_EQ(run.err, "bad.json: best: is no step\n");
  // The refusal has to come before the page is created; not even an empty file may be left behind.
  EXPECT_FALSE(std::filesystem::exists(folder.file("bad.html")));
}

}  // namespace
