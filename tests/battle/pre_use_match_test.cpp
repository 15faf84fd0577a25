// The checks between selection and the speed levels: pitfall and tax of
// maintained skills, the settlement of hit points and reflection by mirrors.

#include <gtest/gtest.h>

#include <string>

#include "battle/pre_use.h"
#include "catalogue/elements.h"
#include "match_fixture.h"

namespace match_test {
namespace {

using match_test::PrintTo;

class PreUseMatch : public MatchTest {
 protected:
  // 徴税: while maintained, every chosen action whose first cost holds 火
  // moves amount hit points from the holder's opponent to the holder.
  SkillDef& addTax(int32_t amount) {
    SkillDef& tax = addSkill("税", "徴税");
    setText(tax.special, "税");
    setText(tax.option_element, "火");
    tax.option[0] = amount;
    return tax;
  }
};

// The pitfall fires in each cycle in which 勇者 has chosen, before the use,
// and whitens the topmost panel that pays; the second use is paid from the
// second row. In the third cycle 勇者 chooses nothing and nothing is written.
TEST_F(PreUseMatch, PitfallWhitensThePayingPanelEveryCycle) {
  SkillDef& fireball = addSkill("球", "火球");
  fireball.level = 1;
  setText(fireball.cost[0], "火");
  fireball.damage = 2;
  fireball.maxuse = 2;
  SkillDef& pit = addSkill("穴", "落とし穴");
  pit.level = 1;
  setText(pit.cost[0], "火");
  setText(pit.special, "陥穽");

  setUpFighter(0, "勇者", 10, 2);
  give(0, fireball);
  setPanels(0, {panelRow("火", "水"), panelRow("火", "水")});
  setUpFighter(1, "魔王", 10, 1);
  give(1, pit, 1);

  const std::string expected =
      "===ターン1===\n"
      "勇者の使用パネルを白に変更。\n"
      "勇者は火球を使用した。\n"
      "残り行動権は1\n"
      "魔王に2点のダメージ\n"
      "勇者の使用パネルを白に変更。\n"
      "勇者は火球を使用した。\n"
      "残り行動権は0\n"
      "魔王に2点のダメージ\n"
      "勇者 10 VS 魔王 6\n" +
      quietTurns(2, 50, "勇者 10 VS 魔王 6") + kEndLine +
      statusBlock("勇者", 10, 10, 2, 2, {"火球"}, {panelRow("白", "水"), panelRow("白", "水")}) +
      statusBlock("魔王", 6, 10, 1, 0, {"[落とし穴]"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// Both chosen skills hold 火 in their first cost: the holder gains twice and
// its opponent pays twice. The holder's 16 hit points are capped at 10
// before the damage of the level.
TEST_F(PreUseMatch, TaxChargesEveryChosenActionAndIsCapped) {
  SkillDef& tax = addTax(3);
  SkillDef& arrow = addSkill("矢", "火矢");
  arrow.level = 1;
  setText(arrow.cost[0], "火");
  arrow.damage = 1;
  arrow.limited = 1;
  SkillDef& flame = addSkill("炎", "炎");
  flame.level = 1;
  setText(flame.cost[0], "火");
  flame.damage = 2;
  flame.limited = 1;

  setUpFighter(0, "勇者", 10, 2);
  give(0, tax, 1);
  give(0, arrow);
  setPanels(0, {panelRow("火", "水")});
  setUpFighter(1, "魔王", 20, 1);
  give(1, flame);
  setPanels(1, {panelRow("火", "水")});

  const std::string expected =
      "===ターン1===\n"
      "勇者は税で3点のHPを得た。\n"
      "魔王は税で3点のHPを失った。\n"
      "勇者は税で3点のHPを得た。\n"
      "魔王は税で3点のHPを失った。\n"
      "勇者は火矢を使用した。\n"
      "魔王は炎を使用した。\n"
      "残り行動権は0\n"
      "魔王に1点のダメージ\n"
      "残り行動権は0\n"
      "勇者に2点のダメージ\n"
      "勇者 8 VS 魔王 13\n" +
      quietTurns(2, 50, "勇者 8 VS 魔王 13") + kEndLine +
      statusBlock("勇者", 8, 10, 2, 1, {"[徴税]"}, {panelRow("火", "水")}) +
      statusBlock("魔王", 13, 20, 1, 1, {}, {panelRow("火", "水")});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// The tax brings 魔王 to 0; the settlement marks it defeated, but the test
// comes only after level 60, so its speed-60 skill still resolves (and its
// cure does not undo the defeat). 勇者's speed-55 skill never comes.
TEST_F(PreUseMatch, DefeatBySettlementIsFoundAfterLevelSixty) {
  SkillDef& tax = addTax(5);
  SkillDef& late = addSkill("遅", "遅撃");
  late.speed = 55;
  late.damage = 1;
  SkillDef& first = addSkill("先", "先制");
  first.level = 1;
  setText(first.cost[0], "火");
  first.speed = 60;
  first.cure = 2;

  setUpFighter(0, "勇者", 10, 2);
  give(0, tax, 1);
  give(0, late);
  setUpFighter(1, "魔王", 5, 1);
  give(1, first);
  setPanels(1, {panelRow("火", "水")});

  const std::string expected =
      "===ターン1===\n"
      "勇者は税で5点のHPを得た。\n"
      "魔王は税で5点のHPを失った。\n"
      "魔王は先制を使用した。\n"
      "残り行動権は0\n"
      "2点回復した。\n" +
      kEndLine + statusBlock("勇者", 10, 10, 2, 0, {"[徴税]", "遅撃"}) +
      statusBlock("魔王", 2, 5, 1, 1, {"先制"}, {panelRow("火", "水")});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// 魔王's one mirror turns 呪詛 back on 勇者 in turn 1 and is gone; in turn 2
// the same skill hits 魔王.
TEST_F(PreUseMatch, ReflectionSpendsAMirror) {
  SkillDef& curse = addSkill("呪", "呪詛");
  curse.breflect = 1;
  curse.damage = 3;
  curse.limited = 2;
  setUpFighter(0, "勇者", 10, 1);
  give(0, curse);
  setUpFighter(1, "魔王", 20, 1).mirrors = 1;

  const std::string expected =
      "===ターン1===\n"
      "魔王の反射が作動\n"
      "勇者は呪詛を使用した。\n"
      "残り行動権は0\n"
      "勇者に3点のダメージ\n"
      "勇者 7 VS 魔王 20\n"
      "===ターン2===\n"
      "勇者は呪詛を使用した。\n"
      "残り行動権は0\n"
      "魔王に3点のダメージ\n"
      "勇者 7 VS 魔王 17\n" +
      quietTurns(3, 50, "勇者 7 VS 魔王 17") + kEndLine + statusBlock("勇者", 7, 10, 1, 0, {}) +
      statusBlock("魔王", 17, 20, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

struct ReflectionCase {
  const char* label;
  int32_t breflect;  // of 呪詛, 勇者's one skill
  bool chosen;       // whether 勇者 can pay 呪詛 and chooses it
  int32_t mirrors;   // 魔王's before the check
  bool reflected;
  int32_t mirrorsLeft;
  std::string log;  // the check's and the level's lines
};

const std::string kCurseUse = "勇者は呪詛を使用した。\n残り行動権は0\n";

const ReflectionCase kReflectionCases[] = {
    {"AMirrorTurnsAReflectableSkillBack", 1, true, 1, true, 0,
     "魔王の反射が作動\n" + kCurseUse + "勇者に3点のダメージ\n"},
    {"OneOfTwoMirrorsIsSpent", 1, true, 2, true, 1,
     "魔王の反射が作動\n" + kCurseUse + "勇者に3点のダメージ\n"},
    // breflect 0: the mirror does nothing and keeps its charge.
    {"ASkillThatCannotBeReflectedHitsAndTheMirrorStays", 0, true, 1, false, 1,
     kCurseUse + "魔王に3点のダメージ\n"},
    {"NoMirrorNoReflection", 1, true, 0, false, 0, kCurseUse + "魔王に3点のダメージ\n"},
    {"NothingChosenSpendsNoMirror", 1, false, 1, false, 1, ""},
};

class Reflection : public MatchTest, public ::testing::WithParamInterface<ReflectionCase> {};

// The check before the speed levels, then level 0, where 呪詛 resolves.
TEST_P(Reflection, TurnsAReflectableChosenSkillBackAndSpendsAMirror) {
  const ReflectionCase& c = GetParam();
  SkillDef& curse = c.chosen ? addSkill("呪", "呪詛") : unpayable("呪", "呪詛");
  curse.breflect = c.breflect;
  curse.damage = 3;
  setUpFighter(0, "勇者", 10, 1);
  give(0, curse);
  setUpFighter(1, "魔王", 20, 1).mirrors = c.mirrors;

  startAndChoose(1);
  checkReflection(*match, 0);
  checkReflection(*match, 1);
  EXPECT_EQ(fighters[0].reflected, c.reflected);
  EXPECT_EQ(fighters[1].mirrors, c.mirrorsLeft);
  resolveLevel(0);
  EXPECT_TRUE(sameLog(logText(), crlf(c.log)));
}

INSTANTIATE_TEST_SUITE_P(Mirrors, Reflection, ::testing::ValuesIn(kReflectionCases),
                         caseName<ReflectionCase>);

}  // namespace
}  // namespace match_test
