// How a tournament counts the matches that end undecided: even when the
// sides end with equal hit points, and bounded when only the bound on a
// match's log lines stopped them.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "battle/match.h"
#include "battle/run_battle.h"
#include "combatants/battle_log.h"
#include "companion/tournament/tournament_play.h"
#include "test_support.h"

// Totals print as their JSON members, so that a failure names the figure.
template <typename Record, size_t N>
static void printMembers(const Record& record, const JsonField<Record> (&fields)[N],
                         std::ostream* os) {
  for (const JsonField<Record>& field : fields) {
    *os << ' ' << field.key << '=';
    std::visit([&](auto member) { *os << record.*member; }, field.member);
  }
}
static void PrintTo(const PairTotals& pair, std::ostream* os) {
  printMembers(pair, kPairJsonFields, os);
}
static void PrintTo(const EntryTotals& entry, std::ostream* os) {
  printMembers(entry, kEntryJsonFields, os);
}

namespace {

using test_support::TempDir;
using test_support::writeFile;

// 待 only waits. 嵐 may be used 500 times a turn and dispels 49 times at
// each use; the target keeps nothing, so every dispel writes a line. A side
// with 500 moves uses it in 500 cycles a turn and none after: 51 lines a use
// and 51,002 a turn with both sides at it, so the log reaches its bound in
// turn 5 (after the 12 lines of the two status blocks) while no turn comes
// near the bound on selection cycles.
constexpr const char* kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<skills>
  <skill><shortname>待</shortname><name>様子見</name></skill>
  <skill><shortname>嵐</shortname><name>解呪の嵐</name><maxuse>500</maxuse><debuff>解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解解</debuff></skill>
</skills>
)";

struct OutcomeCase {
  const char* label;
  std::string roster;             // chara.txt, two entries
  bool stoppedByLineBound;        // as every match of the roster is: no seed changes it
  std::vector<PairTotals> pairs;  // (1, 2) and (2, 1)
  std::vector<EntryTotals> entries;
};

constexpr uint64_t kMatches = 3;  // per ordered pair
constexpr uint64_t m = kMatches;  // short, for the rows below

// Match 0, played with seed 1 and lasting turns, is the example of an
// undecided match (and of a bounded one, when a bound stopped it).
PairExamples undecidedAtFirst(uint64_t turns, bool bounded) {
  PairExamples examples;
  examples[static_cast<size_t>(ExampleKind::Undecided)] = ExampleMatch{0, 1, turns};
  if (bounded) examples[static_cast<size_t>(ExampleKind::Bounded)] = ExampleMatch{0, 1, turns};
  return examples;
}

const OutcomeCase kOutcomeCases[] = {
    // Both wait out the 50 turns at 100 hit points: even, nobody ahead.
    {"EqualHitPointsAreEven",
     "2\n100 1 0 \x91\xd2 Even\n100 1 0 \x91\xd2 Level\n",
     false,
     {{1, 2, m, 0, 0, 0, m, 0, 0, m, 50 * m, 100 * m, 100 * m, 0, undecidedAtFirst(50, false)},
      {2, 1, m, 0, 0, 0, m, 0, 0, m, 50 * m, 100 * m, 100 * m, 0, undecidedAtFirst(50, false)}},
     {{1, "Even", 2 * m, 0, 0, 0, 2 * m, 0}, {2, "Level", 2 * m, 0, 0, 0, 2 * m, 0}}},
    // Storm (100 hit points) and Gale (90) are stopped in turn 5 by the line
    // bound alone: bounded, undecided, Storm ahead.
    {"TheLineBoundAloneCountsAsBounded",
     "2\n100 500 0 \x97\x92 Storm\n90 500 0 \x97\x92 Gale\n",
     true,
     {{1, 2, m, 0, 0, 0, m, m, 0, 0, 5 * m, 100 * m, 90 * m, m, undecidedAtFirst(5, true)},
      {2, 1, m, 0, 0, 0, m, 0, m, 0, 5 * m, 90 * m, 100 * m, m, undecidedAtFirst(5, true)}},
     {{1, "Storm", 2 * m, 0, 0, 0, 2 * m, 2 * m}, {2, "Gale", 2 * m, 0, 0, 0, 2 * m, 0}}},
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.label; }

class TournamentOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(TournamentOutcome, CountsUndecidedMatches) {
  const OutcomeCase& c = GetParam();
  TempDir folder;
  writeFile(folder.file(kCatalogueFile), kCatalogue);
  writeFile(folder.file(kRosterFile), c.roster);
  RunFiles files;
  ASSERT_TRUE(loadRunFiles(folder.path().string(), files));

  // What the figures rest on, seen in one match: how it was stopped.
  BattleLog nowhere;
  const MatchResult one = playMatch(*files.catalogue, files.roster[0], files.roster[1], 1, nowhere);
  EXPECT_EQ(one.stoppedByLineBound, c.stoppedByLineBound);
  EXPECT_TRUE(one.boundedTurns.empty());

  TournamentPlan plan;
  plan.seed = 1;
  plan.matches = kMatches;
  const Tournament t = playTournament(*files.catalogue, files.roster, plan);
  EXPECT_EQ(t.pairs, c.pairs);
  EXPECT_EQ(t.entries, c.entries);
}

INSTANTIATE_TEST_SUITE_P(Undecided, TournamentOutcome, ::testing::ValuesIn(kOutcomeCases),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
