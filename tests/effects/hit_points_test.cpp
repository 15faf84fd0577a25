// Cure, resistance and damage of a use, and defeats by damage.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "catalogue/elements.h"
#include "match_fixture.h"

namespace match_test {
namespace {

using HitPoints = MatchTest;

// Turned back by 魔王's mirror, 反動撃 heals 勇者 and then hits 勇者 through
// 勇者's own maintained 鉄壁 (prevent 50), not through 魔王's 無敵 (prevent 0).
TEST_F(HitPoints, ReflectedUseHealsThenHitsTheUser) {
  SkillDef& wall = addSkill("鉄", "鉄壁");
  wall.level = 1;
  setText(wall.cost[0], "火");
  wall.prevent = 50;
  SkillDef& recoil = addSkill("反", "反動撃");
  recoil.breflect = 1;
  recoil.cure = 4;
  recoil.damage = 6;
  recoil.limited = 1;
  SkillDef& invincible = addSkill("無", "無敵");
  invincible.level = 1;
  setText(invincible.cost[0], "火");
  invincible.prevent = 0;

  setUpFighter(0, "勇者", 20, 2).hp = 10;
  give(0, wall, 1);
  give(0, recoil);
  setUpFighter(1, "魔王", 30, 1).mirrors = 1;
  give(1, invincible, 1);

  const std::string expected =
      "===ターン1===\n"
      "魔王の反射が作動\n"
      "勇者は反動撃を使用した。\n"
      "残り行動権は0\n"
      "4点回復した。\n"
      "勇者に3点のダメージ\n"
      "勇者 11 VS 魔王 30\n" +
      quietTurns(2, 50, "勇者 11 VS 魔王 30") + kEndLine +
      statusBlock("勇者", 11, 20, 2, 0, {"[鉄壁]"}) + statusBlock("魔王", 30, 30, 1, 0, {"[無敵]"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// 蒸気 costs 火 then 水, so it cannot be paid in turn 1. In turn 2 魔王's
// maintained 耐性 protects against both (and against 地, which the cost
// lacks): one resistance line per protected element of the cost, no damage.
TEST_F(HitPoints, ResistanceIsWrittenOncePerProtectedElement) {
  SkillDef& steam = addSkill("蒸", "蒸気");
  steam.level = 2;
  setText(steam.cost[0], "火水");
  steam.damage = 5;
  steam.limited = 1;
  SkillDef& resist = addSkill("耐", "耐性");
  resist.level = 1;
  setText(resist.cost[0], "風");
  resist.protection[Fire] = 1;
  resist.protection[Water] = 1;
  resist.protection[Earth] = 1;

  setUpFighter(0, "勇者", 10, 1);
  give(0, steam);
  setPanels(0, {panelRow("火水", "剣")});
  setUpFighter(1, "魔王", 30, 1);
  give(1, resist, 1);

  const std::string expected = quietTurns(1, 1, "勇者 10 VS 魔王 30") +
                               "===ターン2===\n"
                               "勇者は蒸気を使用した。\n"
                               "残り行動権は0\n"
                               "魔王はダメージに抵抗\n"
                               "魔王はダメージに抵抗\n"
                               "勇者 10 VS 魔王 30\n" +
                               quietTurns(3, 50, "勇者 10 VS 魔王 30") + kEndLine +
                               statusBlock("勇者", 10, 10, 1, 1, {}, {panelRow("火水", "剣")}) +
                               statusBlock("魔王", 30, 30, 1, 0, {"[耐性]"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

struct DamageCase {
  const char* label;
  std::vector<int32_t> prevents;  // of 魔王's maintained slots, in list order
  int32_t damage;
  int32_t dealt;
  int32_t hpAfter;  // from 20 of 30
};

using match_test::PrintTo;

class DamageLine : public MatchTest, public ::testing::WithParamInterface<DamageCase> {};

// The damage line shows what takeDamage let through, 0 and negative amounts
// included; a negative amount raises the target's hit points.
TEST_P(DamageLine, ShowsTheDamageTaken) {
  const DamageCase& c = GetParam();
  SkillDef& blow = addSkill("撃", "一撃");
  blow.damage = c.damage;
  setUpFighter(0, "勇者", 10, 1);
  give(0, blow);
  setUpFighter(1, "魔王", 30, 1).hp = 20;
  for (size_t i = 0; i < c.prevents.size(); ++i) {
    SkillDef& guard = addSkill(i == 0 ? "守" : "護", i == 0 ? "守り" : "護り");
    guard.level = 1;
    setText(guard.cost[0], "火");
    guard.prevent = c.prevents[i];
    give(1, guard, 1);
  }

  startAndChoose(1);
  resolveLevel(0);
  EXPECT_TRUE(sameLog(logText(), crlf("勇者は一撃を使用した。\n残り行動権は0\n魔王に" +
                                      std::to_string(c.dealt) + "点のダメージ\n")));
  EXPECT_EQ(fighters[1].hp, c.hpAfter);
  EXPECT_FALSE(fighters[1].defeated);
}

INSTANTIATE_TEST_SUITE_P(Amounts, DamageLine,
                         ::testing::Values(DamageCase{"PreventZeroStopsAll", {0}, 5, 0, 20},
                                           DamageCase{"RoundedAfterEachSlot", {50, 50}, 10, 2, 18},
                                           DamageCase{"NegativeRaisesHitPoints", {}, -4, -4, 24},
                                           DamageCase{
                                               "NegativeTruncatesTowardZero", {50}, -5, -2, 22}),
                         caseName<DamageCase>);

struct CureCase {
  int32_t hp, cure, line, hpAfter;  // of 10
};

void PrintTo(const CureCase& c, std::ostream* os) { *os << "cure " << c.cure << " at " << c.hp; }

class CureLine : public MatchTest, public ::testing::WithParamInterface<CureCase> {};

TEST_P(CureLine, ShowsWhatWasGained) {
  const CureCase& c = GetParam();
  SkillDef& herb = addSkill("薬", "薬草");
  herb.cure = c.cure;
  setUpFighter(0, "勇者", 10, 1).hp = c.hp;
  give(0, herb);
  setUpFighter(1, "魔王", 30, 1);

  startAndChoose(1);
  resolveLevel(0);
  EXPECT_TRUE(sameLog(logText(), crlf("勇者は薬草を使用した。\n残り行動権は0\n" +
                                      std::to_string(c.line) + "点回復した。\n")));
  EXPECT_EQ(fighters[0].hp, c.hpAfter);
}

INSTANTIATE_TEST_SUITE_P(Amounts, CureLine,
                         ::testing::Values(CureCase{10, 5, 0, 10},  // at full hit points
                                           CureCase{7, 5, 3, 10},   // only the missing part
                                           CureCase{7, 2, 2, 9},
                                           CureCase{7, -3, -3, 4}));  // a negative cure hurts

struct DefeatCase {
  const char* label;
  int32_t counterSpeed;   // 必殺 resolves at level 10
  std::string afterBlow;  // the lines after 魔王's damage line
  int32_t heroHp;         // at the end, of 3
};

class Defeat : public MatchTest, public ::testing::WithParamInterface<DefeatCase> {};

// 必殺 defeats 魔王 at level 10. 魔王's 反撃 of the same level still resolves
// (and defeats 勇者 too); one level lower it never comes. Either way the
// match ends after the level: no result line, and no line names a loser.
TEST_P(Defeat, EndsTheMatchAfterTheWholeLevel) {
  const DefeatCase& c = GetParam();
  SkillDef& finisher = addSkill("必", "必殺");
  finisher.speed = 10;
  finisher.damage = 50;
  SkillDef& counter = addSkill("返", "反撃");
  counter.speed = c.counterSpeed;
  counter.damage = 3;
  setUpFighter(0, "勇者", 3, 1);
  give(0, finisher);
  setUpFighter(1, "魔王", 5, 1);
  give(1, counter);

  const std::string announced = c.counterSpeed == 10
                                    ? "勇者は必殺を使用した。\n魔王は反撃を使用した。\n"
                                    : "勇者は必殺を使用した。\n";
  const std::string expected = "===ターン1===\n" + announced +
                               "残り行動権は0\n"
                               "魔王に50点のダメージ\n" +
                               c.afterBlow + kEndLine +
                               statusBlock("勇者", c.heroHp, 3, 1, 0, {"必殺"}) +
                               statusBlock("魔王", -45, 5, 1, 0, {"反撃"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

INSTANTIATE_TEST_SUITE_P(Levels, Defeat,
                         ::testing::Values(DefeatCase{"SameLevelStillResolves", 10,
                                                      "残り行動権は0\n勇者に3点のダメージ\n", 0},
                                           DefeatCase{"LowerLevelsAreSkipped", 5, "", 3}),
                         caseName<DefeatCase>);

}  // namespace
}  // namespace match_test
