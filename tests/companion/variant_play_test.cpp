// Variants played on the base's matches: each kind of variant gives the
// figures `battle-lab tournament` gives on the files edited by hand to be
// that variant (a field set, a skill removed, a list reordered, another
// folder); the paired counts agree with both versions' wins; a variant
// that changes nothing differs by exactly 0; the figures are the same for
// any number of threads and chunk size; and a plan that does not fit is
// refused.

#include "companion/variants/variant_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "companion/tournament/tournament_play.h"
#include "companion/variants/paired_difference.h"
#include "companion/variants/skill_setting.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

constexpr uint32_t kSeed = 4294967285u;  // wraps round 2^32 within the run
constexpr uint64_t kMatches = 24;

PlayInputs inputsIn(const TempDir& folder) {
  RunFiles files;
  EXPECT_TRUE(loadRunFiles(folder.path().string(), files));
  return playInputsOf(std::move(files));
}

std::string exampleFile(const char* name) {
  return readFile(std::string(EXAMPLES_DIR) + "/" + name);
}

// The example roster as UTF-8 lines, written in Shift_JIS.
std::string rosterOf(const std::vector<std::string>& lines) {
  std::string roster = std::to_string(lines.size()) + "\n";
  for (const std::string& line : lines) {
    // Blanks separate the fields; each field is converted on its own.
    std::string converted;
    size_t start = 0;
    for (;;) {
      const size_t blank = line.find(' ', start);
      converted += shiftJisText(line.substr(start, blank - start));
      if (blank == std::string::npos) break;
      converted += ' ';
      start = blank + 1;
    }
    roster += converted + "\n";
  }
  return roster;
}

const std::vector<std::string> kExampleRoster = {
    "160 3 5 炎税爆召斬解錬拳 火炎剣士レン", "120 3 7 早鏡盾毒雨帰穽祈 水術師ミズハ",
    "140 4 6 疾旋撹噂介捨拳 風の忍者ハヤテ", "150 2 8 快岩捨帰穽祈 大地の僧ガンテツ"};

VariantPlan planOf(std::vector<std::array<size_t, 2>> pairs, unsigned jobs = 3) {
  VariantPlan plan;
  plan.seed = kSeed;
  plan.matches = kMatches;
  plan.pairs = std::move(pairs);
  plan.jobs = jobs;
  plan.chunkMatches = 5;
  return plan;
}

Tournament tournamentIn(const PlayInputs& inputs, std::vector<size_t> entries) {
  TournamentPlan plan;
  plan.seed = kSeed;
  plan.matches = kMatches;
  plan.entries = std::move(entries);
  plan.jobs = 2;
  Tournament t = playTournament(*inputs.catalogue, inputs.roster, plan);
  t.catalogueSha256 = inputs.catalogueSha256;
  t.rosterSha256 = inputs.rosterSha256;
  return t;
}

const std::vector<size_t> kAllEntries = {1, 2, 3, 4};

// One kind of variant: the edit, the files edited by hand to be it, the
// pairs played and the entries of the hand-edited files that play them.
struct KindCase {
  const char* what;
  Variant variant;
  std::string catalogue;
  std::vector<std::string> roster;
  std::vector<std::array<size_t, 2>> pairs;
  std::vector<size_t> handEntries;
  bool everyEntry;  // every entry's figures compare; else only the edited entry's, ablated
  size_t edited;
};

std::string withDamage(const std::string& catalogue, const std::string& shortname, int damage) {
  std::string text = catalogue;
  const size_t skill = text.find("<shortname>" + shortname + "</shortname>");
  const size_t start = text.find("<damage>", skill);
  const size_t end = text.find("</damage>", start);
  return text.replace(start, end - start, "<damage>" + std::to_string(damage));
}

class VariantKinds : public ::testing::TestWithParam<std::function<KindCase()>> {};

TEST_P(VariantKinds, GiveTheTournamentOfTheFilesEditedByHand) {
  const KindCase c = GetParam()();
  SCOPED_TRACE(c.what);
  TempDir baseFolder, handFolder;
  test_support::placeExamples(baseFolder);
  writeFile(handFolder.file("Skills.xml"), c.catalogue);
  writeFile(handFolder.file("chara.txt"), rosterOf(c.roster));
  const PlayInputs base = inputsIn(baseFolder);
  const PlayInputs hand = inputsIn(handFolder);

  const VariantsRun run = playVariants(base, {applyVariant(base, c.variant)}, planOf(c.pairs));
  ASSERT_EQ(run.variants.size(), 1u);
  const Tournament& variant = run.variants[0].tournament;
  const Tournament byHand = tournamentIn(hand, c.handEntries);
  if (c.everyEntry) {
    Tournament expected = byHand;
    if (!c.variant.files) {
      // An edit in memory has no file of its own: the digests stay the base's.
      expected.catalogueSha256 = base.catalogueSha256;
      expected.rosterSha256 = base.rosterSha256;
    }
    EXPECT_EQ(variant, expected);
  } else {
    // The ablated entry plays every one of its pairs: its totals, and those
    // pairs, are the whole tournament's.
    ASSERT_EQ(variant.entries.size(), byHand.entries.size());
    EXPECT_EQ(variant.entries[c.edited - 1], byHand.entries[c.edited - 1]);
    ASSERT_EQ(variant.pairs.size(), 2 * (byHand.entries.size() - 1));
    for (const PairTotals& pair : variant.pairs) {
      const auto same = std::find_if(
          byHand.pairs.begin(), byHand.pairs.end(),
          [&](const PairTotals& p) { return p.first == pair.first && p.second == pair.second; });
      ASSERT_NE(same, byHand.pairs.end());
      EXPECT_EQ(pair, *same);
    }
  }
  // The base is the base files' tournament over the same pairs.
  const Tournament baseTournament = tournamentIn(base, kAllEntries);
  for (const PairTotals& pair : run.base.pairs) {
    EXPECT_NE(std::find(baseTournament.pairs.begin(), baseTournament.pairs.end(), pair),
              baseTournament.pairs.end());
  }
}

std::vector<std::string> rosterWith(size_t entry, const std::string& line) {
  std::vector<std::string> roster = kExampleRoster;
  roster[entry - 1] = line;
  return roster;
}

const std::function<KindCase()> kKindCases[] = {
    [] {
      return KindCase{"a field set",
                      {"炎 damage 30", nullptr, {FieldSetting{"炎", "damage", "30"}}},
                      withDamage(exampleFile("Skills.xml"), "炎", 30),
                      kExampleRoster,
                      everyPairOf(kAllEntries),
                      kAllEntries,
                      true,
                      0};
    },
    [] {
      return KindCase{"a skill removed",
                      {"without 税", nullptr, {SkillRemoval{1, "税"}}},
                      exampleFile("Skills.xml"),
                      rosterWith(1, "160 3 5 炎爆召斬解錬拳 火炎剣士レン"),
                      pairsWith(1, kAllEntries),
                      kAllEntries,
                      false,
                      1};
    },
    [] {
      return KindCase{"a list reordered",
                      {"祈穽帰雨毒盾鏡早", nullptr, {ListOrder{2, "祈穽帰雨毒盾鏡早"}}},
                      exampleFile("Skills.xml"),
                      rosterWith(2, "120 3 7 祈穽帰雨毒盾鏡早 水術師ミズハ"),
                      everyPairOf(kAllEntries),
                      kAllEntries,
                      true,
                      0};
    },
    [] {
      // Another folder: 爆 stronger, the roster in another order with an
      // entry the base does not have, played by the four they share.
      auto files = std::make_shared<PlayInputs>();
      const std::vector<std::string> roster = {
          "150 2 8 快岩捨帰穽祈 大地の僧ガンテツ", "160 3 5 炎税爆召斬解錬拳 火炎剣士レン",
          "100 2 4 炎爆 新人", "120 3 7 早鏡盾毒雨帰穽祈 水術師ミズハ",
          "140 4 6 疾旋撹噂介捨拳 風の忍者ハヤテ"};
      TempDir folder;
      writeFile(folder.file("Skills.xml"), withDamage(exampleFile("Skills.xml"), "爆", 25));
      writeFile(folder.file("chara.txt"), rosterOf(roster));
      *files = inputsIn(folder);
      return KindCase{"a second folder",
                      {"new", files, {}},
                      withDamage(exampleFile("Skills.xml"), "爆", 25),
                      roster,
                      everyPairOf(kAllEntries),
                      {1, 2, 4, 5},
                      true,
                      0};
    },
};

std::string kindName(const ::testing::TestParamInfo<std::function<KindCase()>>& info) {
  const char* const names[] = {"AFieldSet", "ASkillRemoved", "AListReordered", "ASecondFolder"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Kinds, VariantKinds, ::testing::ValuesIn(kKindCases), kindName);

// Every variant's paired counts agree with both versions' wins, pair by
// pair and entry by entry: the variant's wins less the base's are the
// matches only it won less those only the base won.
TEST(VariantPlay, PairedCountsAgreeWithTheWinsOfBothVersions) {
  TempDir folder;
  test_support::placeExamples(folder);
  const PlayInputs base = inputsIn(folder);
  const VariantsRun run =
      playVariants(base,
                   {applyVariant(base, {"", nullptr, {SkillRemoval{1, "炎"}}}),
                    applyVariant(base, {"", nullptr, {FieldSetting{"祈", "cure", "40"}}})},
                   planOf(everyPairOf(kAllEntries)));
  for (const VariantFigures& variant : run.variants) {
    for (size_t p = 0; p < variant.pairedPairs.size(); ++p) {
      const PairedPairCounts& counts = variant.pairedPairs[p];
      const PairTotals& before = run.base.pairs[p];
      const PairTotals& after = variant.tournament.pairs[p];
      EXPECT_EQ(counts.matches, kMatches);
      EXPECT_EQ(int64_t(after.firstWins) - int64_t(before.firstWins),
                int64_t(counts.firstVariantOnlyWins) - int64_t(counts.firstBaseOnlyWins));
      EXPECT_EQ(int64_t(after.secondWins) - int64_t(before.secondWins),
                int64_t(counts.secondVariantOnlyWins) - int64_t(counts.secondBaseOnlyWins));
    }
    for (size_t e = 0; e < variant.pairedEntries.size(); ++e) {
      const PairedEntryCounts& counts = variant.pairedEntries[e];
      EXPECT_EQ(counts.matches, run.base.entries[e].matches);
      EXPECT_EQ(int64_t(variant.tournament.entries[e].wins) - int64_t(run.base.entries[e].wins),
                int64_t(counts.variantOnlyWins) - int64_t(counts.baseOnlyWins));
    }
  }
  // Taking 炎 from Ren changes some of its matches.
  EXPECT_GT(run.variants[0].pairedEntries[0].baseOnlyWins, 0u);
}

// A variant that changes nothing plays exactly the base's matches: no
// discordant match, a difference of exactly 0 with no width, and the
// base's figures.
TEST(VariantPlay, AVariantEqualToTheBaseDiffersByExactlyZero) {
  TempDir folder;
  test_support::placeExamples(folder);
  const PlayInputs base = inputsIn(folder);
  const VariantsRun run =
      playVariants(base,
                   {applyVariant(base, {"", nullptr, {FieldSetting{"炎", "damage", "12"}}}),
                    applyVariant(base, {"", nullptr, {ListOrder{3, "疾旋撹噂介捨拳"}}})},
                   planOf(everyPairOf(kAllEntries)));
  for (const VariantFigures& variant : run.variants) {
    EXPECT_EQ(variant.tournament, run.base);
    for (const PairedEntryCounts& counts : variant.pairedEntries) {
      EXPECT_EQ(counts.baseOnlyWins, 0u);
      EXPECT_EQ(counts.variantOnlyWins, 0u);
      const uint64_t wins = run.base.entries[counts.entry - 1].wins;
      const PairedDifference d = pairedDifference(counts.matches, wins, wins, 0, 0);
      EXPECT_EQ(d.difference, 0.0);
      EXPECT_EQ(d.low, 0.0);
      EXPECT_EQ(d.high, 0.0);
      EXPECT_FALSE(d.significant);
    }
  }
}

// On real matches too the pairing narrows the interval: the base and the
// variant share the luck of each seed, so most matches end alike.
TEST(VariantPlay, ThePairedIntervalIsNarrowerThanTheUnpairedOne) {
  TempDir folder;
  test_support::placeExamples(folder);
  const PlayInputs base = inputsIn(folder);
  VariantPlan plan = planOf(pairsWith(2, kAllEntries), 4);
  plan.matches = 200;
  const VariantsRun run =
      playVariants(base, {applyVariant(base, {"", nullptr, {SkillRemoval{2, "祈"}}})}, plan);
  const PairedEntryCounts& counts = run.variants[0].pairedEntries[1];
  ASSERT_EQ(counts.entry, 2u);
  const uint64_t before = run.base.entries[1].wins;
  const uint64_t after = run.variants[0].tournament.entries[1].wins;
  const PairedDifference d =
      pairedDifference(counts.matches, before, after, counts.baseOnlyWins, counts.variantOnlyWins);
  const RateInterval a = wilsonInterval(before, counts.matches);
  const RateInterval b = wilsonInterval(after, counts.matches);
  const double unpaired =
      std::hypot(b.rate - b.low, a.high - a.rate) + std::hypot(b.high - b.rate, a.rate - a.low);
  EXPECT_GT(d.high - d.low, 0.0);
  EXPECT_LT(d.high - d.low, unpaired);
}

// Run under ThreadSanitizer in CI, with the parallel matches and the
// tournament.
TEST(ParallelTournamentVariants, GiveTheSameFiguresForEveryNumberOfThreadsAndChunkSize) {
  TempDir folder;
  test_support::placeExamples(folder);
  const PlayInputs base = inputsIn(folder);
  const std::vector<AppliedVariant> variants = {
      applyVariant(base, {"", nullptr, {SkillRemoval{3, "疾"}}}),
      applyVariant(base, {"", nullptr, {FieldSetting{"岩", "prevent", "10"}}})};
  VariantPlan one = planOf(everyPairOf(kAllEntries), 1);
  one.chunkMatches = kDefaultChunkMatches;
  const VariantsRun first = playVariants(base, variants, one);
  struct Case {
    unsigned jobs;
    uint64_t chunk;
  };
  for (const Case c : {Case{8, 1}, Case{3, 7}, Case{16, 1000}}) {
    SCOPED_TRACE(std::to_string(c.jobs) + " jobs, chunks of " + std::to_string(c.chunk));
    VariantPlan plan = planOf(everyPairOf(kAllEntries), c.jobs);
    plan.chunkMatches = c.chunk;
    EXPECT_EQ(playVariants(base, variants, plan), first);
  }
}

TEST(VariantPlay, ReportsProgressOverEveryVersionsMatches) {
  TempDir folder;
  test_support::placeExamples(folder);
  const PlayInputs base = inputsIn(folder);
  uint64_t last = 0, total = 0;
  bool ascending = true;
  playVariants(base, {applyVariant(base, {"", nullptr, {SkillRemoval{1, "炎"}}})},
               planOf(pairsWith(1, kAllEntries)), [&](uint64_t done, uint64_t all) {
                 ascending = ascending && done >= last && done <= all;
                 last = done;
                 total = all;
               });
  EXPECT_TRUE(ascending);
  EXPECT_EQ(total, 6 * kMatches * 2);
  EXPECT_EQ(last, total);
}

TEST(VariantPlay, RefusesAPlanThatDoesNotFit) {
  TempDir folder;
  test_support::placeExamples(folder);
  const PlayInputs base = inputsIn(folder);
  AppliedVariant lacking = applyVariant(base, {"", nullptr, {}});
  lacking.entryOf[3] = 0;
  struct Case {
    const char* what;
    std::vector<std::array<size_t, 2>> pairs;
    uint64_t matches;
    std::vector<AppliedVariant> variants;
    const char* message;
  };
  const Case cases[] = {
      {"no matches", {{1, 2}}, 0, {}, "the matches per pair must lie between 1 and 4294967296"},
      {"no pairs", {}, 1, {}, "no pair to play"},
      {"an entry beyond the roster", {{1, 5}}, 1, {}, "entry 5 is not in the roster (4 entries)"},
      {"an entry against itself", {{2, 2}}, 1, {}, "entry 2 cannot play itself"},
      {"a pair twice", {{1, 2}, {1, 2}}, 1, {}, "a pair stands twice in the plan"},
      {"an entry a variant lacks",
       {{1, 4}},
       1,
       {lacking},
       "entry 4 has no entry of its own in a variant"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VariantPlan plan = planOf(c.pairs);
    plan.matches = c.matches;
    try {
      playVariants(base, c.variants, plan);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
