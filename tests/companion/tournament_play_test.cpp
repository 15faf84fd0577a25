// The tournament: outcomes and totals on a roster whose every match is known,
// the same JSON for any number of threads and chunk size, shards that merge
// into the whole run, the refusals of merge and of a plan that does not fit,
// and the reader taking back what the writer wrote.

#include "companion/tournament/tournament_play.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/match.h"
#include "battle/run_battle.h"
#include "combatants/battle_log.h"
#include "companion/logs/log_reader.h"
#include "companion/tournament/tournament_merge.h"
#include "companion/tournament/tournament_reader.h"
#include "companion/tournament/tournament_writer.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// Killer's 斬 deals 1000 at speed 10 and ends every match in turn 1; Idle
// (100 hp) and Idler (80 hp) only wait (待, speed 10), so their matches go
// the 50 turns undecided, Idle ahead. Nobody has panels.
constexpr const char* kKnownCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<skills>
  <skill><shortname>斬</shortname><name>一刀両断</name><speed>10</speed><damage>1000</damage></skill>
  <skill><shortname>待</shortname><name>様子見</name><speed>10</speed></skill>
</skills>
)";
constexpr const char* kKnownRoster =
    "3\n100 1 0 \x8e\x61 Killer\n100 1 0 \x91\xd2 Idle\n80 1 0 \x91\xd2 Idler\n";

RunFiles loadFolder(const TempDir& folder) {
  RunFiles files;
  EXPECT_TRUE(loadRunFiles(folder.path().string(), files));
  return files;
}

RunFiles knownFiles() {
  TempDir folder;
  writeFile(folder.file("Skills.xml"), kKnownCatalogue);
  writeFile(folder.file("chara.txt"), kKnownRoster);
  return loadFolder(folder);
}

RunFiles exampleFiles() {
  TempDir folder;
  test_support::placeExamples(folder);
  return loadFolder(folder);
}

// The examples of a pair whose every match ends alike: match 0, played
// with seed, is the example of its kind (and of a bounded match, when a
// bound stopped it).
PairExamples firstMatchOnly(ExampleKind kind, uint32_t seed, uint64_t turns, bool bounded = false) {
  PairExamples examples;
  examples[static_cast<size_t>(kind)] = ExampleMatch{0, seed, turns};
  if (bounded) examples[static_cast<size_t>(ExampleKind::Bounded)] = ExampleMatch{0, seed, turns};
  return examples;
}

TournamentPlan planOf(uint32_t seed, uint64_t matches, unsigned jobs = 1) {
  TournamentPlan plan;
  plan.seed = seed;
  plan.matches = matches;
  plan.jobs = jobs;
  return plan;
}

TEST(Tournament, CountsTheOutcomesOfMatchesItsRulesDecide) {
  const RunFiles files = knownFiles();
  const uint64_t m = 4;
  const Tournament t = playTournament(*files.catalogue, files.roster, planOf(5, m, 2));

  ASSERT_EQ(t.pairs.size(), 6u);
  // (first, second) in entry order; Killer wins each of its matches in turn
  // 1 and leaves 100 - 1000 hp; the waiting pairs are undecided after turn
  // 50. Match 0 (seed 5) is each pair's example of the one kind it has.
  const PairExamples firstWins = firstMatchOnly(ExampleKind::FirstWins, 5, 1);
  const PairExamples secondWins = firstMatchOnly(ExampleKind::SecondWins, 5, 1);
  const PairExamples undecided = firstMatchOnly(ExampleKind::Undecided, 5, 50);
  const PairTotals expected[] = {
      {1, 2, m, m, 0, 0, 0, 0, 0, 0, m, 100 * m, -900 * (int64_t)m, 0, firstWins},
      {1, 3, m, m, 0, 0, 0, 0, 0, 0, m, 100 * m, -920 * (int64_t)m, 0, firstWins},
      {2, 1, m, 0, m, 0, 0, 0, 0, 0, m, -900 * (int64_t)m, 100 * m, 0, secondWins},
      {2, 3, m, 0, 0, 0, m, m, 0, 0, 50 * m, 100 * m, 80 * m, 0, undecided},
      {3, 1, m, 0, m, 0, 0, 0, 0, 0, m, -920 * (int64_t)m, 100 * m, 0, secondWins},
      {3, 2, m, 0, 0, 0, m, 0, m, 0, 50 * m, 80 * m, 100 * m, 0, undecided},
  };
  for (size_t i = 0; i < t.pairs.size(); ++i) EXPECT_EQ(t.pairs[i], expected[i]) << "pair " << i;

  ASSERT_EQ(t.entries.size(), 3u);
  EXPECT_EQ(t.entries[0], (EntryTotals{1, "Killer", 4 * m, 4 * m, 0, 0, 0, 0}));
  EXPECT_EQ(t.entries[1], (EntryTotals{2, "Idle", 4 * m, 0, 2 * m, 0, 2 * m, 2 * m}));
  EXPECT_EQ(t.entries[2], (EntryTotals{3, "Idler", 4 * m, 0, 2 * m, 0, 2 * m, 0}));

  // 斬: one use and 1000 damage in each of Killer's 4m side-matches, all won.
  // 待: one use in each of the 4m side-matches against Killer (both act in
  // turn 1 before the damage lands), 50 a side in the 2m waiting matches.
  ASSERT_EQ(t.skills.size(), 2u);
  EXPECT_EQ(t.skills[0],
            (SkillTotals{1, "斬", "一刀両断", 4 * m, 4000 * (int64_t)m, 0, 4 * m, 4 * m}));
  EXPECT_EQ(t.skills[1],
            (SkillTotals{2, "待", "様子見", 4 * m + 2 * m * 2 * 50, 0, 0, 4 * m + 4 * m, 0}));
  // By holder: Killer holds 斬 alone, Idle and Idler 待 alone; each one's
  // share of the skill's figures.
  const EntrySkillTotals held[] = {
      {1, 1, 4 * m, 4000 * (int64_t)m, 0, 4 * m, 4 * m},
      {2, 2, 2 * m + m * 2 * 50, 0, 0, 4 * m, 0},
      {3, 2, 2 * m + m * 2 * 50, 0, 0, 4 * m, 0},
  };
  EXPECT_EQ(t.entrySkills, std::vector<EntrySkillTotals>(std::begin(held), std::end(held)));
  EXPECT_EQ(t.seed, 5u);
  EXPECT_EQ(t.matches, m);
  EXPECT_FALSE(t.shard.has_value());
}

// Two Killers strike at the same speed level: the defeat test follows the
// whole level, so both fall in every match.
TEST(Tournament, BothSidesDefeatedIsADoubleKnockout) {
  TempDir folder;
  writeFile(folder.file("Skills.xml"), kKnownCatalogue);
  writeFile(folder.file("chara.txt"), "2\n100 1 0 \x8e\x61 Killer\n90 1 0 \x8e\x61 Slayer\n");
  const RunFiles files = loadFolder(folder);
  const uint64_t m = 3;
  const Tournament t = playTournament(*files.catalogue, files.roster, planOf(1, m));
  ASSERT_EQ(t.pairs.size(), 2u);
  EXPECT_EQ(t.pairs[0],
            (PairTotals{1, 2, m, 0, 0, m, 0, 0, 0, 0, m, -900 * (int64_t)m, -910 * (int64_t)m, 0,
                        firstMatchOnly(ExampleKind::DoubleKnockout, 1, 1)}));
  EXPECT_EQ(t.entries[1], (EntryTotals{2, "Slayer", 2 * m, 0, 0, 2 * m, 0, 0}));
  EXPECT_EQ(t.skills[0].matchesUsed, 4 * m);
  EXPECT_EQ(t.skills[0].winsWhenUsed, 0u);
}

// The runaway catalogue keeps every turn going to the bound on selection
// cycles: every match is counted as bounded, and undecided.
TEST(Tournament, CountsTheMatchesABoundStopped) {
  TempDir folder;
  const std::string runaway = std::string(BENCH_FIXTURES_DIR) + "/runaway";
  writeFile(folder.file("Skills.xml"), readFile(runaway + "/Skills.xml"));
  writeFile(folder.file("chara.txt"), readFile(runaway + "/chara.txt"));
  const RunFiles files = loadFolder(folder);
  const Tournament t = playTournament(*files.catalogue, files.roster, planOf(1, 2, 2));
  for (const PairTotals& pair : t.pairs) {
    EXPECT_EQ(pair.boundedMatches, 2u);
    EXPECT_EQ(pair.undecided, 2u);
  }
}

TEST(Tournament, EntriesRestrictThePairs) {
  const RunFiles files = knownFiles();
  TournamentPlan plan = planOf(1, 2);
  plan.entries = {3, 1};
  const Tournament t = playTournament(*files.catalogue, files.roster, plan);
  ASSERT_EQ(t.entries.size(), 2u);
  EXPECT_EQ(t.entries[0].entry, 1u);
  EXPECT_EQ(t.entries[1].entry, 3u);
  ASSERT_EQ(t.pairs.size(), 2u);
  EXPECT_EQ(t.pairs[0].first, 1u);
  EXPECT_EQ(t.pairs[0].second, 3u);
  EXPECT_EQ(t.pairs[1].first, 3u);
  EXPECT_EQ(t.pairs[1].second, 1u);
  EXPECT_EQ(t.entries[0].matches, 4u);
}

TEST(Tournament, RefusesAPlanThatDoesNotFit) {
  const RunFiles files = knownFiles();
  struct Case {
    const char* what;
    std::vector<size_t> entries;
    uint64_t matches;
    const char* message;
  };
  const Case cases[] = {
      {"EntryBeyondTheRoster", {1, 4}, 1, "--entries: entry 4 is not in the roster (3 entries)"},
      {"EntryZero", {0, 1}, 1, "--entries: entry 0 is not in the roster (3 entries)"},
      {"EntryTwice", {2, 1, 2}, 1, "--entries: entry 2 is chosen twice"},
      {"OneEntry", {2}, 1, "--entries: a tournament needs at least two entries"},
      {"NoMatches", {}, 0, "the matches per pair must lie between 1 and 4294967296"},
      {"TooManyMatches",
       {},
       kMaxMatchesPerPair + 1,
       "the matches per pair must lie between 1 and 4294967296"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TournamentPlan plan = planOf(1, c.matches);
    plan.entries = c.entries;
    try {
      playTournament(*files.catalogue, files.roster, plan);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// Threads that cannot all start end the tournament with the error, after
// the ones that did start are stopped and joined, instead of terminating
// the program.
TEST(Tournament, ThreadsThatCannotStartEndItWithAnError) {
  if (companion_support::kAddressSpaceIsShadowed) GTEST_SKIP() << "sanitizer build";
  const RunFiles files = knownFiles();
  // Enough matches for a chunk to every one of the threads.
  const uint64_t matches = kMaxJobs * kDefaultChunkMatches / 6 + 1;
  EXPECT_EQ(companion_support::whenThreadsCannotStart([&] {
              playTournament(*files.catalogue, files.roster, planOf(1, matches, kMaxJobs));
            }),
            "refused");
}

TEST(Tournament, RefusesMoreEntriesThanItKeeps) {
  TempDir folder;
  writeFile(folder.file("Skills.xml"), kKnownCatalogue);
  std::string roster = std::to_string(kMaxTournamentEntries + 1) + "\n";
  for (size_t i = 0; i <= kMaxTournamentEntries; ++i) roster += "100 1 0 \x91\xd2 Idle\n";
  writeFile(folder.file("chara.txt"), roster);
  const RunFiles files = loadFolder(folder);
  try {
    playTournament(*files.catalogue, files.roster, planOf(1, 1));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "129 entries: a tournament takes at most 128 (choose with --entries)");
  }
  TournamentPlan two = planOf(1, 1);
  two.entries = {1, kMaxTournamentEntries + 1};
  EXPECT_EQ(playTournament(*files.catalogue, files.roster, two).pairs.size(), 2u);
}

// Match m of pair (I, J) is the match replay --seed S+m --pair I,J writes:
// its log, read back by the log reader, gives the pair's turns and hit points.
TEST(Tournament, PlaysTheMatchesReplayPlays) {
  TempDir folder;
  test_support::placeExamples(folder);
  const RunFiles files = loadFolder(folder);
  const uint32_t seed = 4294967293u;  // wraps round 2^32 at m = 3
  TournamentPlan plan = planOf(seed, 6, 3);
  plan.entries = {4, 2, 1};
  const Tournament t = playTournament(*files.catalogue, files.roster, plan);
  ASSERT_EQ(t.pairs.size(), 6u);
  for (const PairTotals& pair : t.pairs) {
    SCOPED_TRACE(std::to_string(pair.first) + "," + std::to_string(pair.second));
    PairTotals replayed;
    replayed.first = pair.first;
    replayed.second = pair.second;
    for (uint32_t m = 0; m < 6; ++m) {
      RunSetup setup;
      setup.folder = folder.path().string();
      setup.logPath = folder.file("replay.txt");
      setup.pair = std::array<size_t, 2>{pair.first, pair.second};
      ASSERT_EQ(runBattle(seed + m, setup), 0);
      const MatchLog log = readMatchLog(setup.logPath);
      ++replayed.matches;
      replayed.turnsTotal += static_cast<uint64_t>(log.turns.back().number);
      replayed.firstHpTotal += log.final[0].hp;
      replayed.secondHpTotal += log.final[1].hp;
    }
    // The outcome rests on the defeated flag, which the log does not show: a
    // negative cure can take a side to 0 hit points or less undefeated, as in
    // one of these matches. The known-outcome test covers outcomes.
    EXPECT_EQ(pair.matches, replayed.matches);
    EXPECT_EQ(pair.turnsTotal, replayed.turnsTotal);
    EXPECT_EQ(pair.firstHpTotal, replayed.firstHpTotal);
    EXPECT_EQ(pair.secondHpTotal, replayed.secondHpTotal);
  }
}

// Each pair's example of a kind is the match of lowest index of that kind,
// found here by playing the pair's matches one by one; its seed replays it,
// to the turn (the log's last turn).
TEST(Tournament, KeepsTheFirstMatchOfEachKindAsItsExample) {
  TempDir folder;
  test_support::placeExamples(folder);
  const RunFiles files = loadFolder(folder);
  const uint32_t seed = 4294967290u;
  const uint64_t matches = 12;
  const Tournament t = playTournament(*files.catalogue, files.roster, planOf(seed, matches, 3));
  size_t examples = 0;
  for (const PairTotals& pair : t.pairs) {
    SCOPED_TRACE(std::to_string(pair.first) + "," + std::to_string(pair.second));
    PairExamples expected;
    for (uint64_t m = 0; m < matches; ++m) {
      BattleLog nowhere;
      const MatchResult result =
          playMatch(*files.catalogue, files.roster[pair.first - 1], files.roster[pair.second - 1],
                    static_cast<uint32_t>(seed + m), nowhere);
      const bool first = result.sides[1].defeated && !result.sides[0].defeated;
      const bool second = result.sides[0].defeated && !result.sides[1].defeated;
      const bool both = result.sides[0].defeated && result.sides[1].defeated;
      const ExampleKind kind = first    ? ExampleKind::FirstWins
                               : second ? ExampleKind::SecondWins
                               : both   ? ExampleKind::DoubleKnockout
                                        : ExampleKind::Undecided;
      std::optional<ExampleMatch>& slot = expected[static_cast<size_t>(kind)];
      if (!slot) {
        slot = ExampleMatch{m, static_cast<uint32_t>(seed + m),
                            static_cast<uint64_t>(result.lastTurn)};
      }
    }
    EXPECT_EQ(pair.examples, expected);
    for (const std::optional<ExampleMatch>& example : pair.examples) {
      if (!example) continue;
      ++examples;
      RunSetup setup;
      setup.folder = folder.path().string();
      setup.logPath = folder.file("example.txt");
      setup.pair = std::array<size_t, 2>{pair.first, pair.second};
      ASSERT_EQ(runBattle(static_cast<uint32_t>(example->seed), setup), 0);
      EXPECT_EQ(static_cast<uint64_t>(readMatchLog(setup.logPath).turns.back().number),
                example->turns);
    }
  }
  EXPECT_GT(examples, t.pairs.size()) << "some pairs have examples of several kinds";
}

// The seeds wrap round 2^32 within the run, so that wrapping is covered too.
constexpr uint32_t kWrappingSeed = 4294967280u;

// Run under ThreadSanitizer in CI, with the parallel matches.
TEST(ParallelTournament, GivesTheSameJsonForEveryNumberOfThreadsAndChunkSize) {
  const RunFiles files = exampleFiles();
  const std::string one =
      tournamentJson(playTournament(*files.catalogue, files.roster, planOf(kWrappingSeed, 40)));
  struct Case {
    unsigned jobs;
    uint64_t chunk;
  };
  for (const Case c : {Case{8, 1}, Case{8, 64}, Case{3, 7}, Case{16, 1000}}) {
    SCOPED_TRACE(std::to_string(c.jobs) + " jobs, chunks of " + std::to_string(c.chunk));
    TournamentPlan plan = planOf(kWrappingSeed, 40, c.jobs);
    plan.chunkMatches = c.chunk;
    EXPECT_EQ(tournamentJson(playTournament(*files.catalogue, files.roster, plan)), one);
  }
}

// With a match or three a pair, every chunk spans pairs: its totals reach
// each pair it touched, the first and the last partly played, whichever
// thread adds them first.
TEST(ParallelTournament, ChunksThatSpanPairsAddUpToEachPair) {
  const RunFiles files = exampleFiles();
  struct Case {
    uint64_t matches;
    unsigned jobs;
    uint64_t chunk;
  };
  for (const Case c : {Case{1, 4, 5}, Case{1, 12, 1}, Case{3, 5, 4}, Case{3, 2, 64}}) {
    SCOPED_TRACE(std::to_string(c.matches) + " matches, " + std::to_string(c.jobs) +
                 " jobs, chunks of " + std::to_string(c.chunk));
    const Tournament one =
        playTournament(*files.catalogue, files.roster, planOf(kWrappingSeed, c.matches));
    TournamentPlan plan = planOf(kWrappingSeed, c.matches, c.jobs);
    plan.chunkMatches = c.chunk;
    const Tournament many = playTournament(*files.catalogue, files.roster, plan);
    EXPECT_EQ(many.pairs, one.pairs);
    EXPECT_EQ(many.skills, one.skills);
    EXPECT_EQ(many.entrySkills, one.entrySkills);
    for (const PairTotals& pair : many.pairs) EXPECT_EQ(pair.matches, c.matches);
  }
}

TEST(ParallelTournament, ReportsProgressUpToTheTotal) {
  const RunFiles files = exampleFiles();
  uint64_t last = 0, total = 0;
  bool ascending = true;
  playTournament(*files.catalogue, files.roster, planOf(1, 30, 4),
                 [&](uint64_t done, uint64_t all) {
                   ascending = ascending && done >= last && done <= all;
                   last = done;
                   total = all;
                 });
  EXPECT_TRUE(ascending);
  EXPECT_EQ(total, 12u * 30u);
  EXPECT_EQ(last, total);
}

std::vector<ShardFile> playShards(const RunFiles& files, uint32_t seed, uint64_t matches,
                                  uint64_t count) {
  std::vector<ShardFile> shards;
  for (uint64_t k = 1; k <= count; ++k) {
    TournamentPlan plan = planOf(seed, matches, 4);
    plan.shard = Shard{k, count};
    Tournament t = playTournament(*files.catalogue, files.roster, plan);
    t.catalogueSha256 = std::string(64, 'a');
    t.rosterSha256 = std::string(64, 'b');
    shards.push_back({"shard-" + std::to_string(k) + ".json", std::move(t)});
  }
  return shards;
}

TEST(ParallelTournament, ShardsMergeIntoTheWholeRun) {
  const RunFiles files = exampleFiles();
  Tournament whole = playTournament(*files.catalogue, files.roster, planOf(kWrappingSeed, 31, 4));
  whole.catalogueSha256 = std::string(64, 'a');
  whole.rosterSha256 = std::string(64, 'b');
  // 31 matches in 3 shards: 11, 10 and 10 per pair; 40 shards leave some empty.
  for (const uint64_t count : {uint64_t{1}, uint64_t{3}, uint64_t{40}}) {
    SCOPED_TRACE(count);
    std::vector<ShardFile> shards = playShards(files, kWrappingSeed, 31, count);
    if (count == 3) {
      EXPECT_EQ(shards[0].tournament.pairs[0].matches, 11u);
      EXPECT_EQ(shards[2].tournament.pairs[0].matches, 10u);
      EXPECT_EQ(shards[2].tournament.shard, "3/3");
      std::swap(shards[0], shards[2]);  // any order of files
    }
    EXPECT_EQ(tournamentJson(mergeShards(shards)), tournamentJson(whole));
  }
}

TEST(ParallelTournament, MergeRefusesShardsThatAreNotOneWholeTournament) {
  const RunFiles files = knownFiles();
  const std::vector<ShardFile> three = playShards(files, 9, 5, 3);
  struct Case {
    const char* what;
    void (*spoil)(std::vector<ShardFile>&);
    const char* message;
  };
  const Case cases[] = {
      {"Missing", [](std::vector<ShardFile>& s) { s.erase(s.begin() + 1); },
       "shard 2/3 is missing (2 of 3 given)"},
      {"GivenTwice", [](std::vector<ShardFile>& s) { s[2] = s[0]; },
       "shard-1.json: shard 1/3 is given twice (also shard-1.json)"},
      {"NotAShard", [](std::vector<ShardFile>& s) { s[1].tournament.shard.reset(); },
       "shard-2.json: not a shard (it has no \"shard\" field)"},
      {"OtherCount", [](std::vector<ShardFile>& s) { s[1].tournament.shard = "2/4"; },
       "shard-2.json: shard 2/4 of 4, but shard-1.json is one of 3"},
      {"BadShardText", [](std::vector<ShardFile>& s) { s[1].tournament.shard = "2of3"; },
       "shard-2.json: the shard \"2of3\" is not K/N"},
      {"OtherSeed", [](std::vector<ShardFile>& s) { s[1].tournament.seed = 10; },
       "shard-2.json: a shard of another tournament than shard-1.json (seed differ)"},
      {"OtherMatches", [](std::vector<ShardFile>& s) { s[2].tournament.matches = 6; },
       "shard-3.json: a shard of another tournament than shard-1.json (matches differ)"},
      {"OtherCatalogue",
       [](std::vector<ShardFile>& s) { s[1].tournament.catalogueSha256 = std::string(64, 'c'); },
       "shard-2.json: a shard of another tournament than shard-1.json (catalogue_sha256 differ)"},
      {"OtherRoster",
       [](std::vector<ShardFile>& s) { s[1].tournament.rosterSha256 = std::string(64, 'c'); },
       "shard-2.json: a shard of another tournament than shard-1.json (roster_sha256 differ)"},
      {"OtherEntries", [](std::vector<ShardFile>& s) { s[1].tournament.entries[2].name = "X"; },
       "shard-2.json: a shard of another tournament than shard-1.json (entries differ)"},
      {"OtherPairs", [](std::vector<ShardFile>& s) { s[1].tournament.pairs.pop_back(); },
       "shard-2.json: a shard of another tournament than shard-1.json (pairs differ)"},
      {"OtherSkills", [](std::vector<ShardFile>& s) { s[1].tournament.skills[0].skill = 7; },
       "shard-2.json: a shard of another tournament than shard-1.json (skills differ)"},
      // Sums that would not fit: 2^64 - 1 + 1 is refused, not 0.
      {"CountOverflows",
       [](std::vector<ShardFile>& s) { s[0].tournament.skills[0].uses = UINT64_MAX; },
       "shard-2.json: skills[0].uses: the sum over the shards does not fit in 64 bits"},
      {"TotalOverflowsUp",
       [](std::vector<ShardFile>& s) { s[0].tournament.pairs[0].firstHpTotal = INT64_MAX; },
       "shard-2.json: pairs[0].first_hp_total: the sum over the shards does not fit in 64 bits"},
      {"TotalOverflowsDown",
       [](std::vector<ShardFile>& s) { s[1].tournament.pairs[0].secondHpTotal = INT64_MIN; },
       "shard-2.json: pairs[0].second_hp_total: the sum over the shards does not fit in 64 bits"},
      {"EntryOverflows",
       [](std::vector<ShardFile>& s) { s[2].tournament.entries[1].matches = UINT64_MAX; },
       "shard-3.json: entries[1].matches: the sum over the shards does not fit in 64 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ShardFile> shards = three;
    c.spoil(shards);
    try {
      mergeShards(shards);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

RunFiles filesOf(const std::string& catalogue, const std::string& roster) {
  TempDir folder;
  writeFile(folder.file("Skills.xml"), catalogue);
  writeFile(folder.file("chara.txt"), roster);
  return loadFolder(folder);
}

// Every file the writer writes satisfies every relation the reader checks:
// whole runs and shards (empty ones too) of rosters whose matches are
// decided in turn 1, go the 50 turns undecided, end in double knock-outs,
// are stopped by the bound on cycles, or are the examples' mix, read back
// as they were written, and the shards read back merge into the whole run,
// which reads back too.
TEST(Tournament, TheReaderTakesBackWhatTheWriterWrote) {
  const std::string runaway = std::string(BENCH_FIXTURES_DIR) + "/runaway";
  struct Case {
    const char* what;
    RunFiles files;
    uint32_t seed;
    uint64_t matches;
    uint64_t shards;
  };
  const Case cases[] = {
      {"known", knownFiles(), 3, 7, 3},
      {"double knock-outs",
       filesOf(kKnownCatalogue, "2\n100 1 0 \x8e\x61 Killer\n90 1 0 \x8e\x61 Slayer\n"), 1, 3, 5},
      {"bounded", filesOf(readFile(runaway + "/Skills.xml"), readFile(runaway + "/chara.txt")), 1,
       2, 2},
      {"examples", exampleFiles(), kWrappingSeed, 9, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto played = [&](std::optional<Shard> shard) {
      TournamentPlan plan = planOf(c.seed, c.matches, 2);
      plan.shard = shard;
      Tournament t = playTournament(*c.files.catalogue, c.files.roster, plan);
      t.catalogueSha256 = std::string(64, 'e');
      t.rosterSha256 = std::string(64, 'f');
      return t;
    };
    const Tournament whole = played(std::nullopt);
    EXPECT_EQ(parseTournament(tournamentJson(whole), "whole.json"), whole);
    std::vector<ShardFile> shards;
    for (uint64_t k = 1; k <= c.shards; ++k) {
      const Tournament shard = played(Shard{k, c.shards});
      const std::string name = "shard-" + std::to_string(k) + ".json";
      shards.push_back({name, parseTournament(tournamentJson(shard), name)});
      EXPECT_EQ(shards.back().tournament, shard);
    }
    const Tournament merged = mergeShards(shards);
    EXPECT_EQ(merged, whole);
    EXPECT_EQ(parseTournament(tournamentJson(merged), "merged.json"), whole);
  }
}

}  // namespace
