// The JSON of ablate and compare: what the writer writes the reader takes
// back as it was, and a file whose paired counts contradict the two
// tournaments they pair, or whose tournaments are not the file's, is
// refused with one message naming the place.

#include "companion/variants/variants_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "companion/tournament/tournament_writer.h"
#include "companion/variants/variants_reader.h"
#include "figures_file_support.h"
#include "test_support.h"

namespace {

using figures_file_support::exampleInputs;
using figures_file_support::expectRefused;
using figures_file_support::Spoiled;
using nlohmann::json;

// Plays a small ablation through the real code instead of building the figures by hand, so the
// JSON under test holds counts that agree with each other. The refusal cases index into its
// result: they need one ablation and at least two skills in it.
AblationRun exampleAblation() {
  AblationPlan plan;
  // One entry gives one ablation, so the paths below can say ablations[0]. The case that sets
  // entry 9 relies on the example roster having no such entry.
  plan.entries = {2};
  plan.skills = {"祈", "鏡"};
  plan.seed = 11;
  plan.matches = 6;
  plan.jobs = 2;
  return ablate(exampleInputs(), plan);
}

// Compares the example roster of four with one where entry 1 is gone and the rest move up: base
// entries 2, 3 and 4 are entries 1, 2 and 3 of the new version. Pairing therefore has to go by
// name, not by number.
ComparisonRun exampleComparison() {
  const PlayInputs base = exampleInputs();
  PlayInputs changed = base;
  // The new roster: entry 1 gone, another in its place at the end.
  changed.roster.erase(changed.roster.begin());
  // Taken from base because changed has already lost its first entry. Only the name will differ,
  // which is enough to leave both the old and the new entry unpaired.
  changed.roster.push_back(base.roster[0]);
  std::strcpy(changed.roster.back().name, "Newcomer");
  ComparePlan plan;
  // Two below 2^32 and beyond a signed 32-bit integer, so a seed narrowed on its way through the
  // JSON would fail the round trip.
  plan.seed = 4294967294u;
  plan.matches = 5;
  plan.jobs = 3;
  return compareVersions(base, "old", changed, "new", plan);
}

TEST(VariantsJson, TheReaderTakesBackWhatTheWriterWrote) {
  const AblationRun ablation = exampleAblation();
  // Must stop the test on failure, since the next line reads element 0.
  ASSERT_EQ(ablation.ablations.size(), 1u);
  EXPECT_EQ(ablation.ablations[0].skills.size(), 2u);
  const FiguresFile ablationRead = parseFiguresFile(ablationJson(ablation), "a.json");
  // Checked before std::get, which throws when the variant holds another alternative.
  ASSERT_TRUE(std::holds_alternative<AblationRun>(ablationRead));
  EXPECT_EQ(std::get<AblationRun>(ablationRead), ablation);

  const ComparisonRun comparison = exampleComparison();
  // The entry that left keeps its base number, 1, while the newcomer has its number in the new
  // roster, 4, behind the three that stayed.
  EXPECT_EQ(comparison.onlyInBase, (std::vector<NamedEntry>{{1, "火炎剣士レン"}}));
  EXPECT_EQ(comparison.onlyInNew, (std::vector<NamedEntry>{{4, "Newcomer"}}));
  const FiguresFile comparisonRead = parseFiguresFile(comparisonJson(comparison), "c.json");
  ASSERT_TRUE(std::holds_alternative<ComparisonRun>(comparisonRead));
  EXPECT_EQ(std::get<ComparisonRun>(comparisonRead), comparison);

  // A tournament's file, which has no kind, is a tournament.
  const FiguresFile tournament = parseFiguresFile(tournamentJson(comparison.base), "t.json");
  ASSERT_TRUE(std::holds_alternative<Tournament>(tournament));
  EXPECT_EQ(std::get<Tournament>(tournament), comparison.base);
}

// Each case changes one place in a consistent file and expects the message of the check that
// notices it. The place named can differ from the place changed: a new seed at the top is reported
// at the base tournament that still has 11.
TEST(VariantsJson, RefusesAnAblationWhoseFiguresContradictEachOther) {
  const std::string text = ablationJson(exampleAblation());
  // The second skill is used so that the message has to carry a real index, not just 0.
  const std::string skill = "f.json: ablations[0].skills[1]";
  const Spoiled cases[] = {
      {"another kind", [](json& d) { d["kind"] = "sweep"; },
       "f.json: kind: is none of \"ablate\", \"compare\" and \"balance\""},
      {"no ablations", [](json& d) { d.erase("ablations"); }, "f.json: ablations: is missing"},
      {"a base of another seed", [](json& d) { d["seed"] = 12; },
       "f.json: ablations[0].base: is not of the file's seed and matches"},
      {"a base of other files", [](json& d) { d["roster_sha256"] = std::string(64, '0'); },
       "f.json: ablations[0].base: is not of the file's catalogue and roster"},
      {"a tournament inside that contradicts itself",
       [](json& d) { d["ablations"][0]["base"]["entries"][0]["wins"] = 0; },
       "f.json: ablations[0].base.entries[0]: wins, losses, double_knockouts and undecided do "
       "not add up"},
      {"an entry the base does not play", [](json& d) { d["ablations"][0]["entry"] = 9; },
       "f.json: ablations[0].entry: is not an entry of the base of that name"},
      {"a skill beyond the catalogue",
       [](json& d) { d["ablations"][0]["skills"][0]["skill"] = 99; },
       "f.json: ablations[0].skills[0].skill: is not a skill of the base"},
      {"paired pairs missing",
       [](json& d) { d["ablations"][0]["skills"][1]["paired_pairs"].erase(0); },
       skill + ".paired_pairs: holds 5 pairs, but the base plays 6"},
      {"a paired pair out of place",
       [](json& d) {
         // The swap keeps the number of pairs and their counts, so only the comparison with the
         // base's order can notice it.
         std::swap(d["ablations"][0]["skills"][1]["paired_pairs"][0],
                   d["ablations"][0]["skills"][1]["paired_pairs"][1]);
       },
       skill + ".paired_pairs[0]: is not the base's pair 1,2 that stands at its place"},
      {"a paired pair of other matches",
       [](json& d) { d["ablations"][0]["skills"][1]["paired_pairs"][2]["matches"] = 5; },
       skill + ".paired_pairs[2]: matches is not the matches both versions played of the pair"},
      {"discordant counts that are not the wins' difference",
       [](json& d) {
         // The two discordant counts must differ by as much as the wins do. With 3 wins in the
         // base and 4 in the variant, 1 and 0 fit, but 2 and 0 do not. The expected text ends
         // before the figures, which depend on the matches played.
         json& p = d["ablations"][0]["skills"][1]["paired_pairs"][0];
         p["first_variant_only_wins"] = p["first_variant_only_wins"].get<uint64_t>() + 1;
       },
       skill + ".paired_pairs[0]: first side: "},
      {"entries that are not their pairs' sums",
       [](json& d) {
         // With four entries, each is in three pairs of 6 matches, 18 in all; the entry now claims
         // 19 while its pairs are untouched.
         json& e = d["ablations"][0]["skills"][1]["paired_entries"][1];
         e["matches"] = e["matches"].get<uint64_t>() + 1;
       },
       skill + ".paired_entries[1]: is not the sums of its pairs' counts"},
      {"an entry of the variant that its pairs do not give",
       [](json& d) { d["ablations"][0]["skills"][1]["paired_entries"][1]["variant_entry"] = 3; },
       skill + ".paired_entries[1]: variant_entry is not the entry its pairs give it"},
  };
  for (const Spoiled& c : cases) expectRefused(text, c);
}

// The file is made with 5 matches per pair, so a new version claiming 6 already contradicts its
// own pairs. The variant's entries go up to 4, so no pair there can hold entry 7.
TEST(VariantsJson, RefusesAComparisonWhoseFiguresContradictEachOther) {
  const std::string text = comparisonJson(exampleComparison());
  const Spoiled cases[] = {
      {"no new version", [](json& d) { d.erase("new"); }, "f.json: new: is missing"},
      {"a new version of another match count", [](json& d) { d["new"]["matches"] = 6; },
       "f.json: new.pairs[0]: matches is 5, but the tournament plays 6 per pair"},
      {"entries of other names", [](json& d) { d["paired_entries"][0]["name"] = "Someone"; },
       "f.json: paired_entries[0]: does not pair two entries of its name"},
      {"a pair the new version does not play",
       [](json& d) { d["paired_pairs"][0]["variant_second"] = 7; },
       "f.json: paired_pairs[0]: names a pair the variant does not play"},
      {"only in the base without a name", [](json& d) { d["only_in_base"][0].erase("name"); },
       "f.json: only_in_base[0].name: is missing"},
  };
  for (const Spoiled& c : cases) expectRefused(text, c);
}

}  // namespace
