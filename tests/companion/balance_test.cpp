// The balance search: it finds a point inside the band on functions whose
// answer is known, stops at the budget and when no move improves, plays
// each candidate once and is the same every run; the catalogue copy changes
// only the varied fields' texts and reads back as the search's values; and
// `battle-lab balance` reaches the band on a two-entry fixture, gives the
// figures `battle-lab tournament` gives on its --out folder, and refuses
// bad options with one line and nothing written.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "companion/variants/balance_run.h"
#include "companion/variants/balance_search.h"
#include "companion/variants/catalogue_edit.h"
#include "companion/variants/skill_setting.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// A bowl whose bottom, at target, is inside the band and nowhere else.
BalanceObjective bowl(const std::vector<int64_t>& values, const std::vector<int64_t>& target) {
  // The distance is the sum over the fields: values {0, 5} against a target of {17, 8} give 17 + 3
  // = 20. The spread is always 0, so candidates are ranked by this sum alone.
  double distance = 0;
  for (size_t i = 0; i < values.size(); ++i) distance += std::abs(double(values[i] - target[i]));
  return {distance, 0};
}

// The three lists run in parallel, one element per varied field, so they must have the same
// length; bowl indexes target by the positions of values. The name becomes part of the test's name
// and may hold only letters, digits and underscores.
struct SearchCase {
  const char* name;
  std::vector<BalanceRange> ranges;
  std::vector<int64_t> start;
  std::vector<int64_t> target;
};

class BalanceSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(BalanceSearchTest, ReachesTheBandPlayingEachCandidateOnce) {
  const SearchCase& c = GetParam();
  BalanceSearchPlan plan;
  plan.ranges = c.ranges;
  plan.start = c.start;
  // The values are whole numbers, so the nearest miss scores 1. A band of 0.5 therefore admits the
  // target itself and no neighbour.
  plan.band = 0.5;
  plan.matchesPerCandidate = 10;
  // Too large to end any of the cases: the biggest grid has 60 * 2 * 11 = 1320 candidates, which
  // at 10 matches each cost 13200 when none is played twice.
  plan.budget = 100000;
  // Counts the calls by candidate. A search that came back to a point it had already scored would
  // show up as a count of 2.
  std::map<std::vector<int64_t>, int> calls;
  const BalanceSearch search = searchBalance(plan, [&](const std::vector<int64_t>& v) {
    ++calls[v];
    return bowl(v, c.target);
  });
  EXPECT_EQ(search.stop, BalanceStop::Band);
  EXPECT_EQ(search.steps[search.best].values, c.target);
  for (const auto& [values, count] : calls) EXPECT_EQ(count, 1);
  // Ties the three accounts together: every step has cost one candidate's matches, with nothing
  // charged for looking at a point again.
  EXPECT_EQ(search.matchesSpent, 10 * search.steps.size());
  // A second run takes the same steps.
  const BalanceSearch again =
      searchBalance(plan, [&](const std::vector<int64_t>& v) { return bowl(v, c.target); });
  // The sizes must agree before the loop, which indexes both runs; the order of the steps is
  // compared too, not just where they end.
  ASSERT_EQ(again.steps.size(), search.steps.size());
  for (size_t i = 0; i < search.steps.size(); ++i) {
    EXPECT_EQ(again.steps[i].values, search.steps[i].values);
  }
}

// The starts and targets are set at awkward places: a start at the upper end with a negative
// target, a start in the lower corner of two ranges, and a target on the upper end of two of its
// three ranges.
INSTANTIATE_TEST_SUITE_P(
    Bowls, BalanceSearchTest,
    testing::Values(SearchCase{"one", {{0, 100}}, {3}, {57}},
                    SearchCase{"between_sweep_points", {{-40, 40}}, {40}, {-3}},
                    SearchCase{"two", {{0, 30}, {5, 9}}, {0, 5}, {17, 8}},
                    SearchCase{
                        "three_at_an_end", {{1, 60}, {0, 1}, {-5, 5}}, {30, 0, 0}, {60, 1, -4}}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(BalanceSearchStop, AtTheBudgetAndWhenNoMoveImproves) {
  BalanceSearchPlan plan;
  plan.ranges = {{0, 100}};
  plan.start = {0};
  plan.band = 0.5;
  plan.matchesPerCandidate = 7;
  // That makes 34. Four candidates cost 28, and a fifth would bring the total to 35, one more than
  // allowed.
  plan.budget = 7 * 4 + 6;  // four candidates and most of a fifth
  const BalanceSearch spent =
      searchBalance(plan, [](const std::vector<int64_t>& v) { return bowl(v, {63}); });
  // The search stops before a candidate it cannot pay for in full, so the 6 matches left over stay
  // unspent and the total is 28, not 34.
  EXPECT_EQ(spent.stop, BalanceStop::Budget);
  EXPECT_EQ(spent.steps.size(), 4u);
  EXPECT_EQ(spent.matchesSpent, 28u);

  // The bottom lies outside the band: the search ends at it, with no move.
  plan.budget = 100000;
  // Even at 41 the objective is 10, far outside the band of 0.5, and the budget was just raised.
  // What remains is to run out of improving moves.
  const BalanceSearch stuck = searchBalance(plan, [](const std::vector<int64_t>& v) {
    return BalanceObjective{10 + std::abs(double(v[0] - 41)), 0};
  });
  EXPECT_EQ(stuck.stop, BalanceStop::NoMove);
  // Having no move left is not a failure to search: the best step must still be the true bottom,
  // reached from the start at 0.
  EXPECT_EQ(stuck.steps[stuck.best].values, std::vector<int64_t>{41});
}

TEST(BalanceObjectiveOf, LargestDistanceThenSpread) {
  // In points the rates lie 12, 5 and 0 from even, so the largest is 12. The spread is the highest
  // rate less the lowest, 62 - 45 = 17.
  const BalanceObjective o = objectiveOf({0.62, 0.45, 0.5});
  EXPECT_NEAR(o.largest, 12, 1e-9);
  EXPECT_NEAR(o.spread, 17, 1e-9);
  // The largest distance decides first, so 5 beats 6 although its spread is far wider. The spread
  // counts only when the largest are equal, as in the next line.
  EXPECT_TRUE((BalanceObjective{5, 30}) < (BalanceObjective{6, 1}));
  EXPECT_TRUE((BalanceObjective{5, 1}) < (BalanceObjective{5, 2}));
}

// Two entries, one skill each: Alpha's 火 acts first, Beta's 水 deals 15 of
// 100. Alpha needs as many hits as Beta from damage 15 on and wins most;
// below, it needs more and loses most: the rates cross 50 % there.
constexpr const char* kCrossingCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<skills>
  <!-- the varied skill -->
  <skill><level>1</level><shortname>火</shortname><name>A</name><cost>火</cost><speed>10</speed><damage>30</damage></skill>
  <skill><level>1</level><shortname>水</shortname><name>B</name><cost>水</cost><speed>5</speed><damage>15</damage></skill>
</skills>
)";

void placeCrossing(const TempDir& folder) {
  writeFile(folder.file("Skills.xml"), kCrossingCatalogue);
  // The skill in each line is given as escaped bytes, unlike the UTF-8 literals of the catalogue,
  // so typing the character instead would change the file. The blank after the bytes also ends the
  // escape: without it, the A of Alpha would be read as another hex digit.
  writeFile(folder.file("chara.txt"), "2\n100 1 5 \x89\xCE Alpha\n100 1 5 \x90\x85 Beta\n");
}

nlohmann::json readJson(const std::string& path) { return nlohmann::json::parse(readFile(path)); }

TEST(BalanceCommand, FindsTheCrossingAndTheTournamentOfItsCopyAgrees) {
  TempDir folder;
  placeCrossing(folder);
  const std::string out = folder.file("even");
  const auto run = companion_support::runLab(
      "balance --seed 3 --matches 100 --band 7 --vary 火.damage=1..40 -q --out even --json b.json",
      folder.path().string());
  // Fatal, because the rest reads files that only a successful run leaves; the program's own
  // message is shown with the failure.
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json balance = readJson(folder.file("b.json"));
  EXPECT_EQ(balance["stop"], "band");
  // With 15 damage Alpha needs 7 hits for 100, the same as Beta; with 14 it needs 8. The search
  // starts from the catalogue's 30 and has to come down to this edge.
  EXPECT_EQ(balance["fields"][0]["chosen"], 15);
  EXPECT_LE(balance["after"]["objective"]["largest"].get<double>(), 7);
  EXPECT_EQ(readFile(out + "/chara.txt"), readFile(folder.file("chara.txt")));
  // The expected file is the original with one number exchanged. The first <damage>30 is the
  // varied skill's, and the 10 replaced characters are the tag and its two digits, so the XML
  // comment and the other skill have to come through untouched.
  std::string expected = kCrossingCatalogue;
  expected.replace(expected.find("<damage>30"), 10, "<damage>15");
  EXPECT_EQ(readFile(out + "/Skills.xml"), expected);

  // The same seed and number of matches as the search, played on the written folder. Equal wins
  // show that the copy on disk plays just as the values did inside the search.
  const auto tournament = companion_support::runLab(
      "tournament --folder even --seed 3 --matches 100 -q --json t.json", folder.path().string());
  ASSERT_EQ(tournament.status, 0) << tournament.err;
  const nlohmann::json t = readJson(folder.file("t.json"));
  ASSERT_EQ(t["entries"].size(), balance["after"]["entries"].size());
  for (size_t i = 0; i < t["entries"].size(); ++i) {
    EXPECT_EQ(t["entries"][i]["wins"], balance["after"]["entries"][i]["wins"]);
    EXPECT_EQ(t["entries"][i]["matches"], balance["after"]["entries"][i]["matches"]);
  }
}

TEST(BalanceCommand, TheExamplesComeCloserToEven) {
  TempDir folder;
  test_support::placeExamples(folder);
  const auto run = companion_support::runLab(
      "balance --seed 1 --matches 60 --vary 雨.damage=0..20 --vary 岩.damage=5..30 -q --json "
      "b.json --out even",
      folder.path().string());
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json b = readJson(folder.file("b.json"));
  // Strictly less: a search that never left the catalogue's values would give equal objectives and
  // fail.
  EXPECT_LT(b["after"]["objective"]["largest"].get<double>(),
            b["before"]["objective"]["largest"].get<double>());
  const auto tournament = companion_support::runLab(
      "tournament --folder even --seed 1 --matches 60 -q --json t.json", folder.path().string());
  ASSERT_EQ(tournament.status, 0) << tournament.err;
  const nlohmann::json t = readJson(folder.file("t.json"));
  for (size_t i = 0; i < t["entries"].size(); ++i) {
    // Wins are whole numbers, so the two programs' results can be compared exactly, without a
    // tolerance for rates.
    EXPECT_EQ(t["entries"][i]["wins"], b["after"]["entries"][i]["wins"]);
  }
}

struct BadCase {
  const char* arguments;
  const char* option;  // named in the message
};

class BalanceBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(BalanceBadInput, OneLineNamingTheOptionAndNothingWritten) {
  TempDir folder;
  placeCrossing(folder);
  // The case's arguments come after a set of good ones that ask for both outputs. Without --json
  // and --out, finding nothing written would prove nothing.
  const auto run = companion_support::runLab(
      std::string("balance -q --seed 1 --json b.json --out out ") + GetParam().arguments,
      folder.path().string());
  EXPECT_EQ(run.status, 1);
  // Exactly one line end: silence fails, and so does a message followed by usage text.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(GetParam().option), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder.file("b.json")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("out")));
}

// The ranges refused include a single value, a reversed pair, text, and a bound too big for 32
// bits. The two bands sit just outside the limits, 0 being excluded and 50 the most a rate can
// differ from even.
INSTANTIATE_TEST_SUITE_P(Options, BalanceBadInput,
                         testing::Values(BadCase{"--vary 無.damage=1..2", "--vary"},
                                         BadCase{"--vary 火.name=1..2", "--vary"},
                                         BadCase{"--vary 火.damage=5..5", "--vary"},
                                         BadCase{"--vary 火.damage=9..3", "--vary"},
                                         BadCase{"--vary 火.damage=1..x", "--vary"},
                                         BadCase{"--vary 火.breflect=0..2", "--vary"},
                                         BadCase{"--vary 火.damage=1..9999999999", "--vary"},
                                         BadCase{"--vary 火.damage=1..3 --vary 火.damage=2..4",
                                                 "--vary"},
                                         BadCase{"--vary 火.damage=1..3 --band 0", "--band"},
                                         BadCase{"--vary 火.damage=1..3 --band 50.5", "--band"},
                                         BadCase{"--vary 火.damage=1..3 --budget 199", "--budget"},
                                         BadCase{"--vary 火.option2=1..3", "--vary"},
                                         BadCase{"--vary 火.damage=1..3 --out .", "--out"}));

// The copy's fields read back as the values, every other byte kept.
struct EditCase {
  const char* name;
  std::string catalogue;  // UTF-8 text, with the skill 火 first
  // Not always a tag's name: option2 stands for the second option element of the skill.
  std::string field;
  std::string expected;
};

class CatalogueEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(CatalogueEditTest, ChangesOnlyTheFieldsText) {
  const EditCase& c = GetParam();
  // An edit names the skill by its index, then the field and the new value. Comparing the whole
  // text catches a change to any other byte, and 42 appears in none of the original catalogues.
  EXPECT_EQ(editCatalogueText(c.catalogue, {{0, c.field, 42}}), c.expected);
  TempDir folder;
  writeFile(folder.file("Skills.xml"), c.expected);
  // Both entries use the same skill, because the catalogues of these cases hold only one.
  writeFile(folder.file("chara.txt"), "2\n100 1 5 \x89\xCE Alpha\n100 1 5 \x89\xCE Beta\n");
  RunFiles files;
  // Fatal, since files.catalogue is dereferenced on the next line. Loading the folder shows that
  // the edited text is still a catalogue the program accepts, not just the expected string.
  ASSERT_TRUE(loadRunFiles(folder.path().string(), files));
  EXPECT_EQ(fieldValue(*files.catalogue, 0, c.field), 42);
}

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skills>\n";
// This head ends its lines with CR LF, so an edit that normalised line ends or converted the
// encoding would fail the comparison.
const std::string kSjisHead = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<skills>\r\n";

// Blanks round the old number go with it. An absent field gets a line of its own before the
// closing tag, indented like its siblings, and an empty element is opened into a pair of tags.
INSTANTIATE_TEST_SUITE_P(
    Files, CatalogueEditTest,
    testing::Values(
        EditCase{
            "utf8",
            kHead + "<skill><shortname>火</shortname><damage> 7 </damage></skill>\n</skills>\n",
            "damage",
            kHead + "<skill><shortname>火</shortname><damage>42</damage></skill>\n</skills>\n"},
        EditCase{
            "shift_jis_crlf_comment",
            kSjisHead +
                "  <skill>\r\n    <shortname>\x89\xCE</shortname>\r\n    <!-- <damage>1</damage> "
                "-->\r\n    <speed>3</speed>\r\n  </skill>\r\n</skills>\r\n",
            "speed",
            kSjisHead +
                "  <skill>\r\n    <shortname>\x89\xCE</shortname>\r\n    <!-- <damage>1</damage> "
                "-->\r\n    <speed>42</speed>\r\n  </skill>\r\n</skills>\r\n"},
        EditCase{"absent_inserted",
                 kHead + "  <skill>\n    <shortname>火</shortname>\n  </skill>\n</skills>\n",
                 "cure",
                 kHead + "  <skill>\n    <shortname>火</shortname>\n    <cure>42</cure>\n  "
                         "</skill>\n</skills>\n"},
        EditCase{"empty_element",
                 kHead + "<skill><shortname>火</shortname><keep/></skill></skills>", "keep",
                 kHead + "<skill><shortname>火</shortname><keep>42</keep></skill></skills>"},
        EditCase{"second_option",
                 kHead + "<skill><shortname>火</shortname><special>x</special><option>1</"
                         "option><option>2</option></skill></skills>",
                 "option2",
                 kHead + "<skill><shortname>火</shortname><special>x</special><option>1</"
                         "option><option>42</option></skill></skills>"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(CatalogueEdit, RefusesAnAbsentOptionAndUtf16) {
  const std::string catalogue =
      kHead + "<skill><shortname>火</shortname><special>x</special></skill></skills>";
  // An absent cure is inserted in the cases above, but an absent option is refused: the skill has
  // a special and no option element to edit.
  EXPECT_THROW(editCatalogueText(catalogue, {{0, "option1", 1}}), VariantError);
  // The length is given because the text holds a zero byte; built from the literal alone, the
  // string would end after the first character.
  EXPECT_THROW(editCatalogueText(std::string("<\0s", 3), {{0, "damage", 1}}), VariantError);
}

}  // namespace
