// Chosen skills resolve from speed level 60 down to -40; within one level
// both announcements come before either side's effects.

#include <gtest/gtest.h>

#include <string>

#include "match_fixture.h"

namespace match_test {
namespace {

using SpeedLevels = MatchTest;

TEST_F(SpeedLevels, FasterSkillResolvesFirstWhicheverSideUsesIt) {
  SkillDef& slow = addSkill("遅", "遅い斬り");
  slow.speed = 10;
  slow.damage = 3;
  slow.limited = 1;
  SkillDef& fast = addSkill("速", "速い突き");
  fast.speed = 30;
  fast.damage = 4;
  fast.limited = 1;
  setUpFighter(0, "勇者", 20, 1);
  give(0, slow);
  setUpFighter(1, "魔王", 30, 1);
  give(1, fast);

  const std::string expected =
      "===ターン1===\n"
      "魔王は速い突きを使用した。\n"
      "残り行動権は0\n"
      "勇者に4点のダメージ\n"
      "勇者は遅い斬りを使用した。\n"
      "残り行動権は0\n"
      "魔王に3点のダメージ\n"
      "勇者 16 VS 魔王 27\n" +
      quietTurns(2, 50, "勇者 16 VS 魔王 27") + kEndLine + statusBlock("勇者", 16, 20, 1, 0, {}) +
      statusBlock("魔王", 27, 30, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

TEST_F(SpeedLevels, EqualSpeedsAnnounceBothBeforeEitherEffect) {
  SkillDef& slash = addSkill("斬", "斬撃");
  slash.speed = 20;
  slash.damage = 3;
  slash.limited = 1;
  SkillDef& flame = addSkill("炎", "火炎");
  flame.speed = 20;
  flame.damage = 5;
  flame.limited = 1;
  setUpFighter(0, "勇者", 20, 1);
  give(0, slash);
  setUpFighter(1, "魔王", 30, 1);
  give(1, flame);

  const std::string expected =
      "===ターン1===\n"
      "勇者は斬撃を使用した。\n"
      "魔王は火炎を使用した。\n"
      "残り行動権は0\n"
      "魔王に3点のダメージ\n"
      "残り行動権は0\n"
      "勇者に5点のダメージ\n"
      "勇者 15 VS 魔王 27\n" +
      quietTurns(2, 50, "勇者 15 VS 魔王 27") + kEndLine + statusBlock("勇者", 15, 20, 1, 0, {}) +
      statusBlock("魔王", 27, 30, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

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
