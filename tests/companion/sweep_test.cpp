// A sweep of one skill's field: the LIST read into values within its bound;
// each value's round robin in the JSON equal to the tournament of the files
// edited by hand; a value read as the catalogue's own taking the base's
// figures without playing them again; the win rate of the skill's holder
// rising with its damage where it must; the holders named; and bad input
// refused in one line, before anything is played or written.

#include "companion/variants/sweep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "battle/run_battle.h"
#include "companion/tournament/tournament_reader.h"
#include "companion/variants/skill_setting.h"
#include "companion/variants/sweep_output.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

PlayInputs inputsIn(const TempDir& folder) {
  RunFiles files;
  EXPECT_TRUE(loadRunFiles(folder.path().string(), files));
  return playInputsOf(std::move(files));
}

TEST(SweepValues, ReadsListsAndRangesWithinTheirBound) {
  struct Case {
    const char* list;
    std::vector<std::string> values;
    const char* error;  // null: read
  };
  const Case cases[] = {
      {"6,12,18", {"6", "12", "18"}, nullptr},
      {"7", {"7"}, nullptr},
      {"6..24/6", {"6", "12", "18", "24"}, nullptr},
      {"6..20/6", {"6", "12", "18"}, nullptr},
      {"-2..1", {"-2", "-1", "0", "1"}, nullptr},
      {"5..5/3", {"5"}, nullptr},
      {"", {}, "the list of values is empty"},
      {"6,,7", {}, "'6,,7' has an empty value"},
      {"6,", {}, "'6,' has an empty value"},
      {"1..64", std::vector<std::string>(), nullptr},
      {"1..65", {}, "'1..65' gives 65 values: at most 64 values"},
      {"0..9999999999999", {}, "'0..9999999999999' gives 10000000000000 values: at most 64 values"},
      {"9..1", {}, "the range '9..1' runs backwards"},
      {"1..9/0", {}, "the STEP of '1..9/0' must be 1 or more"},
      {"a..9", {}, "'a..9' is no range FROM..TO/STEP of whole numbers"},
      {"1..9/x", {}, "'1..9/x' is no range FROM..TO/STEP of whole numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    try {
      const std::vector<std::string> values = sweepValues(c.list);
      EXPECT_EQ(c.error, nullptr);
      if (c.values.empty()) {
        EXPECT_EQ(values.size(), kMaxSweepValues);
      } else {
        EXPECT_EQ(values, c.values);
      }
    } catch (const VariantError& e) {
      ASSERT_NE(c.error, nullptr) << e.what();
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  // A list of commas is bounded as it is read.
  std::string many = "1";
  for (size_t k = 0; k < kMaxSweepValues; ++k) many += ",1";
  EXPECT_THROW(sweepValues(many), VariantError);
}

std::string withDamage(const std::string& catalogue, const std::string& shortname, int damage) {
  std::string text = catalogue;
  const size_t skill = text.find("<shortname>" + shortname + "</shortname>");
  const size_t start = text.find("<damage>", skill);
  const size_t end = text.find("</damage>", start);
  return text.replace(start, end - start, "<damage>" + std::to_string(damage));
}

constexpr uint32_t kSeed = 4294967290u;
constexpr uint64_t kMatches = 12;

// Each value's figures in the JSON, read by the tournament's reader, are
// the tournament of Skills.xml with that damage written in by hand.
TEST(Sweep, EachValueInTheJsonIsTheTournamentOfTheFileEditedByHand) {
  TempDir folder;
  test_support::placeExamples(folder);
  const PlayInputs base = inputsIn(folder);
  SweepPlan plan;
  plan.shortname = "炎";
  plan.field = "damage";
  plan.values = {"6", "24"};
  plan.seed = kSeed;
  plan.matches = kMatches;
  plan.jobs = 3;
  const Sweep sweep = runSweep(base, plan);
  const nlohmann::json json = nlohmann::json::parse(sweepJson(sweep));
  ASSERT_EQ(json[kSweepValuesKey].size(), 2u);
  EXPECT_EQ(json[kSweepKey]["own_value"], 12);
  EXPECT_EQ(json[kSweepKey]["holders"], nlohmann::json::array({1}));
  const int damages[] = {6, 24};
  for (size_t v = 0; v < 2; ++v) {
    SCOPED_TRACE(damages[v]);
    TempDir hand;
    writeFile(hand.file("Skills.xml"),
              withDamage(readFile(folder.file("Skills.xml")), "炎", damages[v]));
    writeFile(hand.file("chara.txt"), readFile(folder.file("chara.txt")));
    const PlayInputs edited = inputsIn(hand);
    TournamentPlan byHand;
    byHand.seed = kSeed;
    byHand.matches = kMatches;
    Tournament expected = playTournament(*edited.catalogue, edited.roster, byHand);
    // Edited in memory: the digests stay the files'.
    expected.catalogueSha256 = base.catalogueSha256;
    expected.rosterSha256 = base.rosterSha256;
    const Tournament read =
        parseTournament(json[kSweepValuesKey][v][kSweepTournamentKey].dump(), "sweep.json");
    EXPECT_EQ(read, expected);
    EXPECT_EQ(sweep.points[v].read, damages[v]);
  }
  const Tournament own = parseTournament(json[kSweepBaseKey].dump(), "sweep.json");
  EXPECT_EQ(own, sweep.base);
}

// Alpha and Gamma hold 火, Beta only cures 1 a turn: with no damage no one
// falls within the turns, and the more 火 deals the surer Alpha's win.
TEST(Sweep, TheHoldersWinRateRisesWithDamage) {
  TempDir folder;
  writeFile(folder.file("Skills.xml"), companion_support::kCatalogue);
  writeFile(folder.file("chara.txt"), std::string("3\n100 1 1 ") +
                                          companion_support::kFireShortname + " Alpha\n100 1 1 " +
                                          companion_support::kWaterShortname + " Beta\n100 1 1 " +
                                          companion_support::kFireShortname + " Gamma\n");
  const PlayInputs base = inputsIn(folder);
  SweepPlan plan;
  plan.shortname = "火";
  plan.field = "damage";
  plan.values = sweepValues("0..40/5");
  plan.seed = 7;
  plan.matches = 20;
  const Sweep sweep = runSweep(base, plan);
  EXPECT_EQ(sweep.holders, (std::vector<size_t>{1, 3}));
  std::vector<double> rates;
  for (const SweepPoint& point : sweep.points) {
    const std::vector<SweepEntryFigures> rows = sweepEntryFigures(sweep, point);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].holds);
    EXPECT_FALSE(rows[1].holds);
    rates.push_back(rows[0].rate.rate);
    // Beta never deals damage: it wins nothing.
    EXPECT_EQ(rows[1].wins, 0u);
  }
  EXPECT_EQ(rates.front(), 0.0);
  EXPECT_GE(rates.back(), 0.5);
  for (size_t v = 1; v < rates.size(); ++v) EXPECT_GE(rates[v], rates[v - 1]) << v;
  // The own value (30) differs from itself by nothing.
  const SweepPoint& own = sweep.points[6];
  ASSERT_EQ(own.value, "30");
  for (const SweepEntryFigures& row : sweepEntryFigures(sweep, own)) {
    EXPECT_EQ(row.difference.difference, 0.0);
  }
}

// A value read as the catalogue's own (in any spelling) is not played: its
// figures, and so the JSON, table and CSV, are those of its round robin
// played beside the others, and only the matches played are counted.
TEST(Sweep, AValueReadAsTheOwnTakesTheBasesFiguresAndPlaysNothing) {
  struct Case {
    const char* shortname;
    const char* field;
    const char* values;
    size_t played;  // versions played: the base and the values not read as its own
  };
  const Case cases[] = {
      {"炎", "damage", "6,12,012,+12,18", 3},
      {"炎", "damage", "12", 1},
      {"炎", "damage", "6,18", 3},
      {"炎", "damage", "11,99999999999", 3},  // the second clamps, to another value
      {"炎", "breflect", "1,0,7", 3},         // 7 is no 1: read as 0, played again
      {"爆", "option1", "15,3,015", 2},
      {"爆", "option2", "2,02", 1},
  };
  TempDir folder;
  test_support::placeExamples(folder);
  const PlayInputs base = inputsIn(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.values);
    SweepPlan plan;
    plan.shortname = c.shortname;
    plan.field = c.field;
    plan.values = sweepValues(c.values);
    plan.seed = kSeed;
    plan.matches = kMatches;
    plan.jobs = 3;
    std::vector<std::pair<uint64_t, uint64_t>> calls;
    const Sweep sweep = runSweep(
        base, plan, [&](uint64_t done, uint64_t total) { calls.emplace_back(done, total); });

    // Every value played, the own value too, as the sweep played them before.
    VariantPlan every;
    every.seed = kSeed;
    every.matches = kMatches;
    every.pairs = everyPairOf(sweep.entries);
    const VariantsRun run = playVariants(base, sweepVariants(base, plan), every);
    Sweep played = sweep;
    played.base = run.base;
    ASSERT_EQ(run.variants.size(), sweep.points.size());
    for (size_t v = 0; v < run.variants.size(); ++v) played.points[v].figures = run.variants[v];
    EXPECT_EQ(sweep.base, run.base);
    for (size_t v = 0; v < run.variants.size(); ++v) {
      EXPECT_EQ(sweep.points[v].figures, run.variants[v]) << sweep.points[v].value;
    }
    EXPECT_EQ(sweepJson(sweep), sweepJson(played));
    EXPECT_EQ(sweepTable(sweep), sweepTable(played));
    EXPECT_EQ(sweepCsv(sweep), sweepCsv(played));

    // Read as the own value: the base's tournament, no match won otherwise.
    size_t own = 0;
    for (const SweepPoint& point : sweep.points) {
      if (point.read != sweep.ownValue) continue;
      ++own;
      EXPECT_EQ(point.figures.tournament, sweep.base) << point.value;
      for (const PairedEntryCounts& counts : point.figures.pairedEntries) {
        EXPECT_EQ(counts.matches, kMatches * 2 * (sweep.entries.size() - 1));
        EXPECT_EQ(counts.baseOnlyWins + counts.variantOnlyWins, 0u);
      }
    }
    EXPECT_EQ(own + c.played, sweep.points.size() + 1);

    const uint64_t matches = kMatches * every.pairs.size() * c.played;
    EXPECT_EQ(sweep.matchesPlayed, matches);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_pair(matches, matches));
    for (const auto& [done, total] : calls) {
      EXPECT_EQ(total, matches);
      EXPECT_LE(done, total);
    }
  }
}

TEST(SweepCommand, RefusesBadInputInOneLineAndWritesNothing) {
  TempDir folder;
  test_support::placeExamples(folder);
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"--skill 无 --field damage --values 6",
       "--skill 无: no skill of the catalogue has the shortname 无\n"},
      {"--skill 炎 --field dmg --values 6",
       "--field dmg: is no numeric field of a skill (damage, cure, speed, maxuse, limited, "
       "prevent, level, keep, breflect, option1 .. option5)\n"},
      {"--skill 炎 --field name --values 6",
       "--field name: is no numeric field of a skill (damage, cure, speed, maxuse, limited, "
       "prevent, level, keep, breflect, option1 .. option5)\n"},
      {"--skill 炎 --field damage --values ''", "--values: the list of values is empty\n"},
      {"--skill 炎 --field damage --values 1..100",
       "--values: '1..100' gives 100 values: at most "
       "64 values\n"},
      {"--skill 炎 --field damage --values 6,1,2 --entries 9",
       "--entries: entry 9 is not in the roster (4 entries)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string json = folder.file("out.json");
    const companion_support::ProgramRun run =
        companion_support::runLab(std::string("sweep -q -m 2 --folder '") + folder.path().string() +
                                  "' --json '" + json + "' " + c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(json));
  }
  // A value the reader refuses: its message, naming the value.
  const companion_support::ProgramRun run =
      companion_support::runLab(std::string("sweep -q -m 2 --folder '") + folder.path().string() +
                                "' --skill 炎 --field damage --values '6,😀'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("--values: damage 😀: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  EXPECT_EQ(run.out, "");
}

}  // namespace
