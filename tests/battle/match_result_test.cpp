// What a match returns besides its log: hit points, defeat flags, the last
// turn, the turns stopped by the cycle bound and each skill's figures.

#include "battle/match_result.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/loaded_run.h"
#include "battle/match.h"
#include "battle/run_battle.h"
#include "combatants/battle_log.h"
#include "match_fixture.h"
#include "test_support.h"

namespace match_test {
namespace {

using match_test::PrintTo;

using MatchResultFigures = MatchTest;

// 勇者 and 魔王, 100 hit points and one move each, owning the one skill.
std::array<RosterEntry, 2> ownersOfOneSkill(const std::string& shortname) {
  std::array<RosterEntry, 2> entries = {};
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].hp = 100;
    entries[i].moves = 1;
    std::strcpy(entries[i].shortnames, sjis(shortname).c_str());
    std::strcpy(entries[i].name, sjis(i == 0 ? "勇者" : "魔王").c_str());
  }
  return entries;
}

// 癒しの光 (speed 10) resolves before 斬撃 (speed 0) at every turn. Turn 1:
// it offers 20 to 魔王 at full hit points, so it cures 0, and its 10 damage
// reach 勇者 halved by the maintained 鉄壁; 斬撃 takes 30 of 魔王's 50.
// Turns 2 and 3 cure 20 each, and 斬撃 defeats 魔王 in turn 3, which ends
// without a result line. Damage counts what the target lost (5, not 10),
// cure what the line shows (0, not 20).
TEST_F(MatchResultFigures, CountUsesDamageDealtAndHitPointsCured) {
  SkillDef& slash = addSkill("撃", "斬撃");
  slash.damage = 30;
  SkillDef& light = addSkill("癒", "癒しの光");
  light.speed = 10;
  light.cure = 20;
  light.damage = 10;
  SkillDef& wall = addSkill("盾", "鉄壁");
  wall.keep = 1;
  wall.prevent = 50;
  setUpFighter(0, "勇者", 100, 2);
  give(0, slash);
  give(0, wall, 1);
  setUpFighter(1, "魔王", 50, 1);
  give(1, light);

  auto turn = [](int n, const std::string& cured, const std::string& result) {
    return "===ターン" + std::to_string(n) +
           "===\n"
           "魔王は癒しの光を使用した。\n"
           "残り行動権は0\n" +
           cured + "点回復した。\n勇者に5点のダメージ\n" +
           "勇者は斬撃を使用した。\n"
           "残り行動権は0\n"
           "魔王に30点のダメージ\n" +
           result;
  };
  const std::string expected = turn(1, "0", "勇者 95 VS 魔王 20\n") +
                               turn(2, "20", "勇者 90 VS 魔王 10\n") + turn(3, "20", "") +
                               kEndLine + statusBlock("勇者", 85, 100, 2, 0, {"斬撃", "[鉄壁]"}) +
                               statusBlock("魔王", 0, 50, 1, 0, {"癒しの光"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));

  MatchResult expectedResult;
  expectedResult.sides[0] = {85, false, {{3, 90, 0}, {0, 0, 0}, {0, 0, 0}}};
  expectedResult.sides[1] = {0, true, {{0, 0, 0}, {3, 15, 40}, {0, 0, 0}}};
  expectedResult.lastTurn = 3;
  EXPECT_EQ(result(), expectedResult);
}

// A reflected use acts on its user: 魔王's one mirror turns the first 雷撃
// back on 勇者 (20 to 13); the next three take 魔王 from 20 to -1 in turn 4.
// All four count as the skill's damage, the 7 its user took among them.
TEST_F(MatchResultFigures, AReflectedUseCountsTheDamageItDidToItsUser) {
  SkillDef& bolt = addSkill("雷", "雷撃");
  bolt.damage = 7;
  bolt.breflect = 1;
  setUpFighter(0, "勇者", 20, 1);
  give(0, bolt);
  setUpFighter(1, "魔王", 20, 0);
  fighters[1].mirrors = 1;
  play();

  MatchResult expected;
  expected.sides[0] = {13, false, {{4, 28, 0}}};
  expected.sides[1] = {-1, true, {{0, 0, 0}}};
  expected.lastTurn = 4;
  EXPECT_EQ(result(), expected);
}

// Each use of 速攻 writes four lines and triples its user's rights, so both
// sides soon run every turn to the bound on selection cycles and the log
// reaches its bound of lines well before turn 50. The match stops in the
// same turn whether its log is kept or goes nowhere.
TEST_F(MatchResultFigures, TheBoundOfLinesStopsEverySinkInTheSameTurn) {
  SkillDef& rush = addSkill("速", "速攻");
  rush.maxuse = kMaxSelectionCycles;
  setText(rush.buff, "早早");
  compileCosts(cat);
  const std::array<RosterEntry, 2> entries = ownersOfOneSkill("速");
  BattleLog kept;
  openMemoryLog(kept);
  const MatchResult withLog = playMatch(cat, entries[0], entries[1], 1, kept);
  ASSERT_TRUE(closeBattleLog(kept));
  BattleLog nowhere;
  const MatchResult withoutLog = playMatch(cat, entries[0], entries[1], 1, nowhere);

  EXPECT_TRUE(withLog.stoppedByLineBound);
  EXPECT_LT(withLog.lastTurn, kTurns);
  EXPECT_FALSE(withLog.boundedTurns.empty());
  EXPECT_EQ(withLog, withoutLog);
  EXPECT_GE(kept.lines, static_cast<int64_t>(kMaxLogLines));
  EXPECT_EQ(kept.lines, nowhere.lines);
}

// Storms of lines that arrive as whole fixed texts. Each use of 解呪 writes
// its use line, the rights left, two lines of 早 and 49 lines of 解 (the
// target keeps nothing). Each use of 維持の嵐 writes as many and adds 49
// copies of itself in front, each maintained after its use, so the dispels
// release them, a side short of rights releases its own (two lines each)
// and every use ends with 維持した。. Every sink counts each line: the match
// stops after the first selection cycle that reaches the bound, and the
// written log holds exactly as many CR LF as the log counted.
TEST_F(MatchResultFigures, StormsOfFixedTextsAreCutAtTheBoundWithTheExactLineCount) {
  SkillDef& dispel = addSkill("呪", "解呪");
  dispel.maxuse = kMaxSelectionCycles;
  setText(dispel.buff, "早早");
  setText(dispel.debuff, repeat("解", 49));
  SkillDef& kept = addSkill("維", "維持の嵐");
  kept.maxuse = kMaxSelectionCycles;
  kept.keep = 1;
  setText(kept.buff, "早早");
  setText(kept.debuff, repeat("解", 49));
  setText(kept.getskill, repeat("維", 49));
  compileCosts(cat);
  struct StormCase {
    const char* label;
    const char* shortname;
    int64_t linesPerCycle;  // the most one selection cycle can write
  };
  const StormCase cases[] = {
      {"dispel storm", "呪", 2 * (2 + 2 + 49)},
      {"kept storm", "維", 2 * (2 * kMaxSlots + 2 + 2 + 49 + 49 + 1)},
  };
  const auto crLfsIn = [](const std::string& text) {
    int64_t count = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
      ++count;
    }
    return count;
  };
  for (const StormCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::array<RosterEntry, 2> entries = ownersOfOneSkill(c.shortname);
    test_support::TempDir folder;
    BattleLog logs[3];
    ASSERT_TRUE(openBattleLog(logs[0], folder.file("resultia.txt")));
    openMemoryLog(logs[1]);
    MatchResult results[3];
    for (int i = 0; i < 3; ++i) {
      results[i] = playMatch(cat, entries[0], entries[1], 1, logs[i]);
      EXPECT_TRUE(closeBattleLog(logs[i]));
    }
    EXPECT_TRUE(results[0].stoppedByLineBound);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
    EXPECT_EQ(logs[0].lines, logs[2].lines);
    EXPECT_EQ(logs[1].lines, logs[2].lines);

    const std::string written = test_support::readFile(folder.file("resultia.txt"));
    EXPECT_EQ(written, logs[1].memory);
    EXPECT_EQ(crLfsIn(written), logs[2].lines);
    // The match stopped within one cycle of the bound; only the end line and
    // the two status blocks follow.
    const size_t end = written.find(sjis(crlf(kEndLine)));
    ASSERT_NE(end, std::string::npos);
    const int64_t linesBeforeEnd = crLfsIn(written.substr(0, end));
    EXPECT_GE(linesBeforeEnd, kMaxLogLines);
    EXPECT_LT(linesBeforeEnd, kMaxLogLines + c.linesPerCycle);
  }
}

struct LineBoundCase {
  const char* label;
  int64_t linesShort;  // how far the log starts below the bound
  int32_t lastTurn;
  std::string turns;  // the log from the first turn header to the end line
};

// Turn 1 writes its header and, in its one cycle of action, the three lines
// of 勇者's 薬草; the cycle after it writes nothing.
const std::string kHerbUse = "勇者は薬草を使用した。\n残り行動権は0\n0点回復した。\n";

const LineBoundCase kLineBoundCases[] = {
    // The first cycle ends one line short: the turn ends with its result
    // line, which reaches the bound, and the first cycle of turn 2 is the last.
    {"OneLineShortPlaysOn", 5, 2,
     "===ターン1===\n" + kHerbUse + "勇者 10 VS 魔王 10\n===ターン2===\n" + kHerbUse},
    {"ExactlyAtTheBoundEndsThere", 4, 1, "===ターン1===\n" + kHerbUse},
    {"PastTheBoundEndsThere", 3, 1, "===ターン1===\n" + kHerbUse},
};

class LineBound : public MatchTest, public ::testing::WithParamInterface<LineBoundCase> {};

// The bound reads only the count of lines, so the log starts as if the lines
// of a long match stood before turn 1: a log linesShort below it.
TEST_P(LineBound, AMatchEndsAfterTheCycleThatReachesTheBound) {
  const LineBoundCase& c = GetParam();
  SkillDef& herb = addSkill("薬", "薬草");
  herb.cure = 1;
  setUpFighter(0, "勇者", 10, 1);
  give(0, herb);
  setUpFighter(1, "魔王", 10, 1);
  log.lines = kMaxLogLines - c.linesShort;

  const std::string expected = c.turns + kEndLine + statusBlock("勇者", 10, 10, 1, 0, {"薬草"}) +
                               statusBlock("魔王", 10, 10, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
  EXPECT_TRUE(result().stoppedByLineBound);
  EXPECT_EQ(result().lastTurn, c.lastTurn);
  EXPECT_TRUE(result().boundedTurns.empty());
}

INSTANTIATE_TEST_SUITE_P(Edges, LineBound, ::testing::ValuesIn(kLineBoundCases),
                         caseName<LineBoundCase>);

struct EntryCase {
  const char* label;
  std::string folder;
  bool bounded;  // whether some turn reaches the bound on selection cycles
};

class PlayMatchEntry : public ::testing::TestWithParam<EntryCase> {};

// The entry point writes what the program writes for the same seed; a log
// that goes nowhere gives the same result and counts the same lines.
TEST_P(PlayMatchEntry, WritesTheProgramsLogAndTheSameResultForEverySink) {
  const EntryCase& c = GetParam();
  constexpr uint32_t kSeed = 20240601;
  const LoadedRun run = loadRun(c.folder);
  ASSERT_GE(run.roster.size(), 2u);

  BattleLog memory;
  openMemoryLog(memory);
  const MatchResult kept = playMatch(*run.catalogue, run.roster[0], run.roster[1], kSeed, memory);
  ASSERT_TRUE(closeBattleLog(memory));
  BattleLog nowhere;
  const MatchResult unkept =
      playMatch(*run.catalogue, run.roster[0], run.roster[1], kSeed, nowhere);
  EXPECT_EQ(kept, unkept);
  EXPECT_EQ(memory.lines, nowhere.lines);
  EXPECT_GT(nowhere.lines, 0u);
  EXPECT_EQ(nowhere.memory, "");
  EXPECT_EQ(kept.sides[0].skills.size(), static_cast<size_t>(run.catalogue->skillCount));
  EXPECT_EQ(kept.boundedTurns.empty(), !c.bounded);
  EXPECT_GE(kept.lastTurn, 1);
  EXPECT_LE(kept.lastTurn, kTurns);

  test_support::TempDir folder;
  test_support::writeFile(folder.file(kCatalogueFile),
                          test_support::readFile(c.folder + "/Skills.xml"));
  test_support::writeFile(folder.file(kRosterFile),
                          test_support::readFile(c.folder + "/chara.txt"));
  testing::internal::CaptureStderr();
  ASSERT_EQ(runBattle(kSeed, folder.path().string()), 0);
  const std::string notices = testing::internal::GetCapturedStderr();
  EXPECT_EQ(test_support::readFile(folder.file(kLogFile)), memory.memory);
  std::string expectedNotices;
  for (const int32_t turn : kept.boundedTurns) {
    expectedNotices += "turn " + std::to_string(turn) + ": stopped after " +
                       std::to_string(kMaxSelectionCycles) + " selection cycles\n";
  }
  EXPECT_EQ(notices, expectedNotices);
}

const std::string kRoot = std::string(EXAMPLES_DIR) + "/..";

INSTANTIATE_TEST_SUITE_P(
    Inputs, PlayMatchEntry,
    ::testing::Values(EntryCase{"Example", kRoot + "/examples", false},
                      EntryCase{"Golden1", std::string(TEST_FIXTURES_DIR) + "/golden/match-1",
                                false},
                      EntryCase{"Runaway", kRoot + "/bench/fixtures/runaway", true},
                      EntryCase{"Flood", kRoot + "/bench/fixtures/flood", true}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.label; });

}  // namespace
}  // namespace match_test
