// Chosen skills resolve from speed level 60 down to -40; within one level
// both announcements come before either side's effects.

#include <gtest/gtest.h>

#include <string>

#include "match_fixture.h"

namespace match_test {
namespace {

using match_test::PrintTo;

struct LevelCase {
  const char* label;
  int32_t heroSpeed;  // 勇者's 斬撃 deals 3
  int32_t foeSpeed;   // 魔王's 火炎 deals 5
  std::string turn;   // the lines of turn 1 between its header and result line
};

const std::string kHeroFirst =
    "勇者は斬撃を使用した。\n残り行動権は0\n魔王に3点のダメージ\n"
    "魔王は火炎を使用した。\n残り行動権は0\n勇者に5点のダメージ\n";

class SpeedLevels : public MatchTest, public ::testing::WithParamInterface<LevelCase> {};

// The faster skill resolves first whichever side uses it, down to the last
// level; at one level both announcements come before either side's effects.
TEST_P(SpeedLevels, ResolveFromTheFastestLevelDown) {
  const LevelCase& c = GetParam();
  SkillDef& slash = addSkill("斬", "斬撃");
  slash.speed = c.heroSpeed;
  slash.damage = 3;
  slash.limited = 1;
  SkillDef& flame = addSkill("炎", "火炎");
  flame.speed = c.foeSpeed;
  flame.damage = 5;
  flame.limited = 1;
  setUpFighter(0, "勇者", 20, 1);
  give(0, slash);
  setUpFighter(1, "魔王", 30, 1);
  give(1, flame);

  const std::string expected = "===ターン1===\n" + c.turn + "勇者 15 VS 魔王 27\n" +
                               quietTurns(2, 50, "勇者 15 VS 魔王 27") + kEndLine +
                               statusBlock("勇者", 15, 20, 1, 0, {}) +
                               statusBlock("魔王", 27, 30, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, SpeedLevels,
    ::testing::Values(
        LevelCase{"FasterSecondSide", 10, 30,
                  "魔王は火炎を使用した。\n残り行動権は0\n勇者に5点のダメージ\n"
                  "勇者は斬撃を使用した。\n残り行動権は0\n魔王に3点のダメージ\n"},
        LevelCase{"FasterFirstSide", 30, 10, kHeroFirst},
        LevelCase{"FirstAndLastLevel", kFirstSpeedLevel, kLastSpeedLevel, kHeroFirst},
        LevelCase{"EqualSpeeds", 20, 20,
                  "勇者は斬撃を使用した。\n魔王は火炎を使用した。\n"
                  "残り行動権は0\n魔王に3点のダメージ\n残り行動権は0\n勇者に5点のダメージ\n"}),
    caseName<LevelCase>);

// A speed that is no level: the skill is chosen (a right and a use of the
// turn are spent) but never announced, never resolved and never consumed.
class SpeedThatIsNoLevel : public MatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpeedThatIsNoLevel, SpendsTheRightAndTheUseButNeverResolves) {
  SkillDef& miss = addSkill("空", "空振り");
  miss.speed = GetParam();
  miss.damage = 5;
  SkillDef& thrust = addSkill("突", "突き");
  thrust.damage = 1;
  thrust.limited = 1;
  SkillDef& guard = addSkill("構", "構え");
  guard.limited = 1;
  setUpFighter(0, "勇者", 10, 2);
  give(0, miss);
  give(0, thrust);
  setUpFighter(1, "魔王", 10, 1);
  give(1, guard);

  // The guard resolving keeps the turn going; in the second cycle the missed
  // skill has used its one use, so the thrust is chosen with the last right.
  const std::string expected =
      "===ターン1===\n"
      "魔王は構えを使用した。\n"
      "残り行動権は0\n"
      "勇者は突きを使用した。\n"
      "残り行動権は0\n"
      "魔王に1点のダメージ\n"
      "勇者 10 VS 魔王 9\n" +
      quietTurns(2, 50, "勇者 10 VS 魔王 9") + kEndLine +
      statusBlock("勇者", 10, 10, 2, 0, {"空振り"}) + statusBlock("魔王", 9, 10, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedThatIsNoLevel, ::testing::Values(7, 1, -1, 61, 65, -41, -45));

}  // namespace
}  // namespace match_test
