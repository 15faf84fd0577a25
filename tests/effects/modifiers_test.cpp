// The damage modifiers of the modifier pass: 雨, 増幅, デス, 連鎖 and 噴火.
// Most cases resolve one use of 勇者 against 魔王 at speed 0 and read the
// working damage amount the pass leaves in the slot.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "battle/passes.h"
#include "match_fixture.h"

namespace match_test {
namespace {

using match_test::PrintTo;

class Modifiers : public MatchTest {
 protected:
  // 勇者 holds skill; 魔王 is the target with hp of maxHp.
  void setUpUse(const SkillDef& skill, int32_t hp = 30, int32_t maxHp = 30) {
    setUpFighter(0, "勇者", 10, 1);
    give(0, skill);
    setUpFighter(1, "魔王", maxHp, 1).hp = hp;
  }

  int32_t damageAfterModifiers(int32_t turn) {
    startAndChoose(turn);
    EXPECT_EQ(fighters[0].activeSlot, 0);
    ModifierPass(*match, 0);
    return fighters[0].slots.at(0).damageAmount;
  }
};

struct DeathCase {
  int32_t hp, maxHp, option1, option2, expected;
};

void PrintTo(const DeathCase& c, std::ostream* os) {
  *os << c.hp << " of " << c.maxHp << " hp, option1 " << c.option1 << ", option2 " << c.option2;
}

class DeathModifier : public Modifiers, public ::testing::WithParamInterface<DeathCase> {};

// The share of hit points is (hp / maxHp) * 100.0 in double precision; the
// amount then replaces the skill's damage of 9.
TEST_P(DeathModifier, ReplacesTheDamageAtOrBelowTheThreshold) {
  const DeathCase& c = GetParam();
  SkillDef& reaper = addSkill("死", "死神");
  setText(reaper.special, "デス");
  reaper.damage = 9;
  reaper.option[0] = c.option1;
  reaper.option[1] = c.option2;
  setUpUse(reaper, c.hp, c.maxHp);
  EXPECT_EQ(damageAfterModifiers(1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, DeathModifier,
    ::testing::Values(DeathCase{1, 4, 100, 25, 1},  // exactly 25.0
                      DeathCase{7, 100, 50, 7, 9},  // 7.000000000000001 is above 7
                      DeathCase{7, 100, 50, 8, 3},  // 3.5 truncated
                      DeathCase{30, 100, 50, 30, 15}, DeathCase{50, 100, 50, 49, 9},
                      DeathCase{5, 10, 0, 0, 9},  // no options: only at 0 hp or below
                      DeathCase{0, 10, 0, 0, 0},
                      DeathCase{-4, 10, 50, 0, -2}));  // truncated toward zero

// At one level 魔王's デス reads 勇者's hit points before 勇者's own cure of
// that level: 5 of 20 is 25%, so the whole 5 is dealt after the cure.
TEST_F(Modifiers, DeathReadsHitPointsBeforeTheEffectsOfTheLevel) {
  SkillDef& herb = addSkill("薬", "薬草");
  herb.speed = 20;
  herb.cure = 5;
  SkillDef& reaper = addSkill("死", "死神");
  reaper.speed = 20;
  setText(reaper.special, "デス");
  reaper.option[0] = 100;
  reaper.option[1] = 25;
  setUpFighter(0, "勇者", 20, 1).hp = 5;
  give(0, herb);
  setUpFighter(1, "魔王", 30, 1);
  give(1, reaper);

  startAndChoose(1);
  resolveLevel(20);
  EXPECT_TRUE(sameLog(logText(), crlf("勇者は薬草を使用した。\n"
                                      "魔王は死神を使用した。\n"
                                      "残り行動権は0\n"
                                      "5点回復した。\n"
                                      "残り行動権は0\n"
                                      "勇者に5点のダメージ\n")));
  EXPECT_EQ(fighters[0].hp, 5);
}

// A recorded use: fighter, catalogue index, column.
struct Use {
  int fighter;
  int skill;
  int column;
};

struct HistoryCase {
  const char* label;
  int32_t turn;
  int32_t option2;
  std::vector<Use> uses;
  int32_t expected;  // damage 2, bonus 5
};

// Shown in test names and failure messages instead of raw bytes.

class HistoryModifier : public Modifiers, public ::testing::WithParamInterface<HistoryCase> {
 protected:
  // Skill 0 is another skill, so that the history of the modifier's skill
  // (index 1) has a neighbour whose last column lies right before its first.
  void run(const char* special) {
    const HistoryCase& c = GetParam();
    addSkill("他", "他の技");
    SkillDef& skill = addSkill("技", "技");
    setText(skill.special, special);
    skill.damage = 2;
    skill.option[0] = 5;
    skill.option[1] = c.option2;
    setUpUse(skill);
    for (const Use& use : c.uses) recordUse(match->history, use.fighter, use.skill, use.column);
    EXPECT_EQ(damageAfterModifiers(c.turn), c.expected);
  }
};

class ChainModifier : public HistoryModifier {};

TEST_P(ChainModifier, AddsWhenEitherSideUsedTheSkillLastTurn) { run("連鎖"); }

INSTANTIATE_TEST_SUITE_P(
    Turns, ChainModifier,
    ::testing::Values(HistoryCase{"TurnOneHasNoPreviousTurn", 1, 0, {{0, 0, 49}, {1, 0, 49}}, 2},
                      HistoryCase{"OwnUseLastTurn", 2, 0, {{0, 1, 0}}, 7},
                      HistoryCase{"OpponentsUseLastTurn", 2, 0, {{1, 1, 0}}, 7},
                      HistoryCase{"UsesEarlierThisTurnDoNotCount", 2, 0, {{0, 1, 1}, {1, 1, 1}}, 2},
                      HistoryCase{"OnlyThePreviousTurnCounts", 3, 0, {{0, 1, 0}}, 2},
                      HistoryCase{"AnotherSkillDoesNotCount", 2, 0, {{0, 0, 0}, {1, 0, 0}}, 2},
                      HistoryCase{"LastTurn", 50, 0, {{1, 1, 48}}, 7}),
    caseName<HistoryCase>);

class EruptionModifier : public HistoryModifier {};

TEST_P(EruptionModifier, AddsWhenNobodyUsedTheSkillInTheWindow) { run("噴火"); }

INSTANTIATE_TEST_SUITE_P(
    Windows, EruptionModifier,
    ::testing::Values(HistoryCase{"NeverUpToTurnN", 3, 3, {}, 2},
                      HistoryCase{"FreeWindowAfterTurnN", 4, 3, {}, 7},
                      HistoryCase{"UseAtTheOldestColumnOfTheWindow", 4, 3, {{1, 1, 0}}, 2},
                      HistoryCase{"UseBeforeTheWindow", 4, 1, {{0, 1, 1}}, 7},
                      HistoryCase{"UseInsideTheWindow", 4, 1, {{0, 1, 2}}, 2},
                      HistoryCase{"WindowZeroInTurnOne", 1, 0, {}, 7},
                      HistoryCase{"WindowZeroSeesThisTurnsUse", 2, 0, {{1, 1, 1}}, 2},
                      HistoryCase{"WindowZeroIgnoresLastTurn", 2, 0, {{1, 1, 0}}, 7},
                      HistoryCase{"NegativeWindowAlwaysAdds", 1, -1, {{0, 1, 0}, {1, 1, 0}}, 7},
                      HistoryCase{"WholeMatchWindow", 50, 49, {{0, 1, 0}}, 2},
                      HistoryCase{"AnotherSkillDoesNotCount", 4, 3, {{0, 0, 3}, {1, 0, 2}}, 7}),
    caseName<HistoryCase>);

// Both sides use the same 噴火 skill at one level: neither sees the other's
// use, as both modifiers run before either use is counted. In the second
// cycle both uses of the first count.
TEST_F(Modifiers, EruptionOfBothSidesAtOneLevel) {
  SkillDef& bomb = addSkill("山", "火山弾");
  setText(bomb.special, "噴火");
  bomb.damage = 1;
  bomb.option[0] = 5;
  bomb.maxuse = 2;
  bomb.limited = 2;
  setUpFighter(0, "勇者", 20, 2);
  give(0, bomb);
  setUpFighter(1, "魔王", 20, 2);
  give(1, bomb);

  const std::string expected =
      "===ターン1===\n"
      "勇者は火山弾を使用した。\n"
      "魔王は火山弾を使用した。\n"
      "残り行動権は1\n"
      "魔王に6点のダメージ\n"
      "残り行動権は1\n"
      "勇者に6点のダメージ\n"
      "勇者は火山弾を使用した。\n"
      "魔王は火山弾を使用した。\n"
      "残り行動権は0\n"
      "魔王に1点のダメージ\n"
      "残り行動権は0\n"
      "勇者に1点のダメージ\n"
      "勇者 13 VS 魔王 13\n" +
      quietTurns(2, 50, "勇者 13 VS 魔王 13") + kEndLine + statusBlock("勇者", 13, 20, 2, 0, {}) +
      statusBlock("魔王", 13, 20, 2, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

struct RainCase {
  const char* label;
  const char* elements;
  int32_t window;
  int32_t expected;                // damage 1, 3 per panel
  std::vector<std::string> after;  // columns 0 to 2 of the three rows
};

// Shown in test names and failure messages instead of raw bytes.

class RainModifier : public Modifiers, public ::testing::WithParamInterface<RainCase> {};

// Turn 3 on the user's own grid; the window is the current column and the
// ones before it. Elements are taken in code order, so 白 after 火 also
// counts the panels 火 has just whitened.
TEST_P(RainModifier, WhitensTheWindowAndAddsPerPanel) {
  const RainCase& c = GetParam();
  SkillDef& rain = addSkill("雨", "豪雨");
  setText(rain.special, "雨");
  setText(rain.option_element, c.elements);
  rain.option[0] = 3;
  rain.option[1] = c.window;
  rain.damage = 1;
  setUpUse(rain);
  setPanels(0, {panelRow("火火火", "剣"), panelRow("水水火", "剣"), panelRow("火地白", "剣")});

  EXPECT_EQ(damageAfterModifiers(3), c.expected);
  for (int row = 0; row < 3; ++row) {
    std::string columns;
    for (int column = 0; column < 3; ++column) columns += panelAt(0, row, column);
    EXPECT_EQ(columns, c.after[row]) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RainModifier,
    ::testing::Values(RainCase{"FireOverTwoColumns", "火火", 2, 10, {"火白白", "水水白", "火地白"}},
                      RainCase{"FireThenWhite", "火白", 2, 22, {"火白白", "水水白", "火地白"}},
                      RainCase{"WaterOverThreeColumns", "水", 3, 7, {"火火火", "白白火", "火地白"}},
                      RainCase{"NoWindow", "火", 0, 1, {"火火火", "水水火", "火地白"}}),
    caseName<RainCase>);

struct AmplifyCase {
  const char* label;
  const char* elements;
  bool trailingByte;  // a last single byte, which names nothing
  int32_t expected;   // damage 1, bonus 4
};

// Shown in test names and failure messages instead of raw bytes.

class AmplifyModifier : public Modifiers, public ::testing::WithParamInterface<AmplifyCase> {};

// The current column of turn 1 holds 火, 火 and 水; the grid is not changed.
TEST_P(AmplifyModifier, AddsWhenTheColumnHoldsEveryNamedPanel) {
  const AmplifyCase& c = GetParam();
  SkillDef& amplify = addSkill("増", "増幅撃");
  setText(amplify.special, "増幅");
  setText(amplify.option_element, c.elements);
  if (c.trailingByte) std::strcat(amplify.option_element, "a");
  amplify.option[0] = 4;
  amplify.damage = 1;
  setUpUse(amplify);
  const std::vector<std::string> rows = {panelRow("火", "剣"), panelRow("火", "剣"),
                                         panelRow("水", "剣")};
  setPanels(0, rows);

  EXPECT_EQ(damageAfterModifiers(1), c.expected);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(panelAt(0, row, 0), row < 2 ? "火" : "水");
}

INSTANTIATE_TEST_SUITE_P(Tallies, AmplifyModifier,
                         ::testing::Values(AmplifyCase{"AllPresent", "火火水", false, 5},
                                           AmplifyCase{"OneFireShort", "火火火", false, 1},
                                           AmplifyCase{"OneWaterShort", "水水", false, 1},
                                           AmplifyCase{"EmptyAlwaysHolds", "", false, 5},
                                           AmplifyCase{"OddByteIgnored", "火水", true, 5}),
                         caseName<AmplifyCase>);

}  // namespace
}  // namespace match_test
