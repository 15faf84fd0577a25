// The sweep's JSON read back as a file of figures: what sweep writes the
// reader takes back as it was, and a file whose figures contradict each
// other (a head that is not the base's, a holder that does not hold the
// skill, a value whose tournament or paired counts are not the base's
// matches, a value read as the catalogue's own that plays other matches,
// more values than a sweep plays) is refused in one line naming the file
// and the place, by report too, which then writes no page.

#include "companion/variants/sweep_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/run_battle.h"
#include "companion/variants/sweep_output.h"
#include "companion/variants/variants_reader.h"
#include "companion_support.h"
#include "figures_file_support.h"
#include "test_support.h"

namespace {

using figures_file_support::expectRefused;
using figures_file_support::Spoiled;
using nlohmann::json;
using test_support::TempDir;
using test_support::writeFile;

// Alpha and Gamma hold 火 (30 damage), Beta cures 1 a turn; 30 is the
// catalogue's own damage, so one value plays the catalogue as it is.
Sweep smallSweep() {
  TempDir folder;
  writeFile(folder.file("Skills.xml"), companion_support::kCatalogue);
  writeFile(folder.file("chara.txt"), std::string("3\n100 1 1 ") +
                                          companion_support::kFireShortname + " Alpha\n100 1 1 " +
                                          companion_support::kWaterShortname + " Beta\n100 1 1 " +
                                          companion_support::kFireShortname + " Gamma\n");
  RunFiles files;
  EXPECT_TRUE(loadRunFiles(folder.path().string(), files));
  SweepPlan plan;
  plan.shortname = "火";
  plan.field = "damage";
  plan.values = {"0", "30", "60"};
  plan.seed = 3;
  plan.matches = 6;
  plan.jobs = 2;
  return runSweep(playInputsOf(std::move(files)), plan);
}

const std::string& smallSweepJson() {
  static const std::string text = sweepJson(smallSweep());
  return text;
}

TEST(SweepReader, TakesBackWhatTheWriterWrote) {
  const Sweep sweep = smallSweep();
  const FiguresFile read = parseFiguresFile(sweepJson(sweep), "s.json");
  ASSERT_TRUE(std::holds_alternative<Sweep>(read));
  const Sweep& back = std::get<Sweep>(read);
  EXPECT_EQ(back.shortname, "火");
  EXPECT_EQ(back.field, "damage");
  EXPECT_EQ(back.ownValue, 30);
  EXPECT_EQ(back.entries, (std::vector<size_t>{1, 2, 3}));
  EXPECT_EQ(back.holders, (std::vector<size_t>{1, 3}));
  EXPECT_EQ(back.base, sweep.base);
  ASSERT_EQ(back.points.size(), 3u);
  for (size_t v = 0; v < back.points.size(); ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(back.points[v].value, sweep.points[v].value);
    EXPECT_EQ(back.points[v].read, sweep.points[v].read);
    EXPECT_EQ(back.points[v].figures, sweep.points[v].figures);
  }
}

TEST(SweepReader, RefusesASweepWhoseFiguresContradictEachOther) {
  const Spoiled cases[] = {
      {"a head that is no object", [](json& d) { d["sweep"] = 1; },
       "f.json: sweep: is not an object"},
      {"an own value beyond the field's 32 bits",
       [](json& d) { d["sweep"]["own_value"] = int64_t{1} << 40; },
       "f.json: sweep.own_value: is beyond 32 bits"},
      {"entries out of order",
       [](json& d) {
         d["sweep"]["entries"] = {2, 1, 3};
       },
       "f.json: sweep.entries[1]: does not follow the entry before it in ascending order"},
      {"entries the base does not play",
       [](json& d) {
         d["sweep"]["entries"] = {1, 2};
       },
       "f.json: sweep.entries: are not the entries the base plays"},
      {"a skill the catalogue does not have", [](json& d) { d["sweep"]["shortname"] = "土"; },
       "f.json: sweep.shortname: is no skill of the base's catalogue"},
      {"a holder that does not hold the skill",
       [](json& d) {
         d["sweep"]["holders"] = {1, 2, 3};
       },
       "f.json: sweep.holders[1]: does not hold the skill in the base"},
      {"a value that reads as no number where the own value is one",
       [](json& d) { d["values"][2]["read"] = nullptr; },
       "f.json: values[2].read: is null, but the catalogue's own value is not"},
      {"a value's tournament that contradicts itself, read as a tournament's file is",
       [](json& d) { d["values"][1]["tournament"]["matches"] = 7; },
       "f.json: values[1].tournament.pairs[0]: matches is 6, but the tournament plays 7 per pair"},
      {"a value's tournament of other files",
       [](json& d) { d["values"][0]["tournament"]["roster_sha256"] = std::string(64, '0'); },
       "f.json: values[0].tournament: is not of the base's catalogue and roster"},
      {"paired counts that are not the wins' difference",
       [](json& d) {
         json& p = d["values"][2]["paired_pairs"][0];
         p["first_variant_only_wins"] = p["first_variant_only_wins"].get<uint64_t>() + 1;
       },
       "f.json: values[2].paired_pairs[0]: first side: "},
      {"a value read as the catalogue's own that plays other matches",
       [](json& d) { d["values"][0]["read"] = 30; },
       "f.json: values[0].tournament: reads as the catalogue's own value, but is not the base's "
       "figures"},
      {"no value", [](json& d) { d["values"] = json::array(); }, "f.json: values: holds no value"},
      {"more values than a sweep plays",
       [](json& d) {
         const json value = d["values"][0];
         for (size_t v = 0; v < kMaxSweepValues; ++v) d["values"].push_back(value);
       },
       "f.json: values: holds 67 values: at most 64"},
  };
  const std::string text = smallSweepJson();
  for (const Spoiled& c : cases) expectRefused(text, c);
}

TEST(SweepReader, ReportRefusesTheFileInOneLineAndWritesNoPage) {
  TempDir folder;
  json document = json::parse(smallSweepJson());
  document["values"][1]["paired_entries"].erase(0);
  writeFile(folder.file("s.json"), document.dump(1));
  const companion_support::ProgramRun run =
      companion_support::runLab("report s.json --html s.html", folder.path().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "s.json: values[1].paired_entries: holds 2 entries, but the base has 3\n");
  EXPECT_FALSE(std::filesystem::exists(folder.file("s.html")));
}

}  // namespace
