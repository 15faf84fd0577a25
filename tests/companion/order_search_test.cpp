// The order search: an entry whose best order is known by construction (a
// filler that always fires first hides a strong skill behind it) gets it,
// by every order and by moves from the current one, within its budget; the
// JSON's best order is the tournament of the roster edited by hand with the
// printed line, which reads back as that order; the result is the same for
// any number of threads; and bad input is refused in one line.

#include "companion/variants/order_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/run_battle.h"
#include "companion/tournament/tournament_reader.h"
#include "companion/variants/order_output.h"
#include "companion/variants/skill_setting.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// 弱 deals 1 and 強 40, neither with a cost, so the first of them in a
// list fires every time; 水 cures 1 and is always usable too.
constexpr const char* kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<skills>
  <skill><shortname>弱</shortname><name>weak</name><speed>10</speed><damage>1</damage></skill>
  <skill><shortname>強</shortname><name>strong</name><speed>10</speed><damage>40</damage></skill>
  <skill><shortname>水</shortname><name>water</name><speed>5</speed><cure>1</cure></skill>
</skills>
)";

const std::vector<std::string> kRoster = {"100 1 1 弱水強 Alpha", "100 1 1 弱 Beta",
                                          "100 1 1 水弱 Gamma"};

std::string rosterText(const std::vector<std::string>& lines) {
  std::string text = std::to_string(lines.size()) + "\n";
  for (const std::string& line : lines) text += shiftJisText(line) + "\n";
  return text;
}

PlayInputs inputsOf(const TempDir& folder, const std::vector<std::string>& roster) {
  writeFile(folder.file("Skills.xml"), kCatalogue);
  writeFile(folder.file("chara.txt"), rosterText(roster));
  RunFiles files;
  EXPECT_TRUE(loadRunFiles(folder.path().string(), files));
  return playInputsOf(std::move(files));
}

constexpr uint64_t kMatches = 16;

OrderPlan planOf(uint64_t budget, unsigned jobs = 2) {
  OrderPlan plan;
  plan.entry = 1;
  plan.budget = budget;
  plan.matches = kMatches;
  plan.seed = 11;
  plan.jobs = jobs;
  return plan;
}

TEST(OrderSearch, FindsTheStrongSkillBehindTheFillerByEveryOrderAndByMoves) {
  TempDir folder;
  const PlayInputs base = inputsOf(folder, kRoster);
  const uint64_t full = 4 * kMatches;  // Alpha's pairs, both sides
  struct Case {
    const char* what;
    uint64_t budget;
    bool exhaustive;
  };
  const Case cases[] = {
      {"every order", 100 * full, true},
      {"moves from the current order", 5 * full, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OrderResult result = searchOrder(base, planOf(c.budget));
    EXPECT_EQ(result.exhaustive, c.exhaustive);
    EXPECT_EQ(result.current, "弱水強");
    EXPECT_EQ(result.best.substr(0, std::string("強").size()), "強") << result.best;
    EXPECT_LE(result.matchesSpent, c.budget);
    EXPECT_GT(result.bestRate.rate, result.currentRate.rate);
    EXPECT_TRUE(result.difference.significant);
    if (c.exhaustive) {
      EXPECT_EQ(result.ordersTried, 6u);
      // The two orders that lead with 強 play alike and race to the end;
      // the four that lead with the filler lose their first round's every
      // match, are dropped and are played no more, the current order too.
      EXPECT_EQ(result.searchMatches, 2 * full + 4 * (full / kRaceRounds));
    }
  }
}

TEST(OrderSearch, TheBestOrderIsTheTournamentOfThePastedLine) {
  TempDir folder;
  const PlayInputs base = inputsOf(folder, kRoster);
  const OrderPlan plan = planOf(1000 * kMatches);
  const OrderResult result = searchOrder(base, plan);
  const std::string line = rosterLine(base.roster[0], result.best);
  EXPECT_EQ(line, "100 1 1 " + result.best + " Alpha");
  const nlohmann::json json = nlohmann::json::parse(orderJson(result, line, plan.budget));
  EXPECT_EQ(json["order"]["roster_line"], line);

  // The line pasted into chara.txt in Shift_JIS reads back as the order.
  std::vector<std::string> pasted = kRoster;
  pasted[0] = line;
  TempDir hand;
  const PlayInputs edited = inputsOf(hand, pasted);
  EXPECT_EQ(std::string(edited.roster[0].shortnames), shiftJisText(result.best));
  TournamentPlan byHand;
  byHand.seed = plan.seed;
  byHand.matches = plan.matches;
  Tournament expected = playTournament(*edited.catalogue, edited.roster, byHand);
  expected.catalogueSha256 = base.catalogueSha256;
  expected.rosterSha256 = base.rosterSha256;
  // Only Alpha's pairs were played: its totals and pairs are the whole's.
  const Tournament best =
      tournamentFromJson(JsonFields(json["best"], "best", "order.json"), PairCoverage::Some);
  EXPECT_EQ(best.entries[0], expected.entries[0]);
  for (const PairTotals& pair : best.pairs) {
    EXPECT_NE(std::find(expected.pairs.begin(), expected.pairs.end(), pair), expected.pairs.end());
  }
}

// Run under ThreadSanitizer in CI with the other parallel tests.
TEST(OrderSearch, IsTheSameForAnyNumberOfThreads) {
  TempDir folder;
  const PlayInputs base = inputsOf(folder, kRoster);
  const OrderResult one = searchOrder(base, planOf(5 * 4 * kMatches, 1));
  for (const unsigned jobs : {3u, 8u}) {
    const OrderResult many = searchOrder(base, planOf(5 * 4 * kMatches, jobs));
    EXPECT_EQ(many.best, one.best);
    EXPECT_EQ(many.matchesSpent, one.matchesSpent);
    EXPECT_EQ(many.final, one.final);
  }
}

TEST(OrderCommand, RefusesBadInputInOneLineAndWritesNothing) {
  TempDir folder;
  inputsOf(folder, {"100 1 1 弱水強 Alpha", "100 1 1 弱 Beta"});
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"--entry 3", "--entry 3: not in the roster (2 entries)\n"},
      {"--entry 2", "--entry 2: entry 2's list has one skill: no other order\n"},
      {"--entry 1 --budget 10",
       "--budget 10: less than one round of the search and the final comparison (36 matches "
       "with these --matches)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string json = folder.file("out.json");
    const companion_support::ProgramRun run = companion_support::runLab(
        std::string("order -q -m 8 --seed 1 --folder '") + folder.path().string() + "' --json '" +
        json + "' " + c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(json));
  }
}

}  // namespace
