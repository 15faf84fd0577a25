// 帰化: whitens the first panel of the named element in the target's next
// column and adds its bonus to the damage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_fixture.h"

namespace match_test {
namespace {

struct NaturalisationCase {
  const char* label;
  const char* element;
  int32_t turn;
  std::vector<std::string> rows;   // 魔王's grid
  std::string lines;               // after the use and rights lines
  std::vector<std::string> after;  // 魔王's grid afterwards
};

using match_test::PrintTo;

class Naturalisation : public MatchTest,
                       public ::testing::WithParamInterface<NaturalisationCase> {};

TEST_P(Naturalisation, WhitensTheNextColumnOrSaysThereIsNoPanel) {
  const NaturalisationCase& c = GetParam();
  SkillDef& skill = addSkill("帰", "帰化");
  setText(skill.special, "帰化");
  setText(skill.option_element, c.element);
  skill.option[0] = 4;
  skill.damage = 1;
  setUpFighter(0, "勇者", 10, 1);
  give(0, skill);
  setUpFighter(1, "魔王", 30, 1);
  setPanels(1, c.rows);

  startAndChoose(c.turn);
  resolveLevel(0);
  EXPECT_TRUE(sameLog(logText(), crlf("勇者は帰化を使用した。\n残り行動権は0\n" + c.lines)));
  EXPECT_EQ(gridOf(1), c.after);
}

// In turn 1 the next column is column 1; the 火 of column 0 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, Naturalisation,
    ::testing::Values(
        NaturalisationCase{
            "WhitensTheFirstMatchAndAddsTheBonus",
            "火",
            1,
            {panelRow("火水", "剣"), panelRow("剣火", "剣"), panelRow("剣火", "剣")},
            "魔王の火パネルを白パネルに変えた。\n魔王に5点のダメージ\n",
            {panelRow("火水", "剣"), panelRow("剣白", "剣"), panelRow("剣火", "剣")}},
        NaturalisationCase{"NoPanelOfTheElement",
                           "火",
                           1,
                           {panelRow("火水", "剣"), panelRow("火地", "剣")},
                           "火パネルが無い。\n魔王に1点のダメージ\n",
                           {panelRow("火水", "剣"), panelRow("火地", "剣")}},
        NaturalisationCase{"WhiteFindsAWhitePanel",
                           "白",
                           1,
                           {panelRow("剣水", "剣"), panelRow("剣白", "剣")},
                           "魔王の白パネルを白パネルに変えた。\n魔王に5点のダメージ\n",
                           {panelRow("剣水", "剣"), panelRow("剣白", "剣")}},
        NaturalisationCase{"TwoNamesDoNothing",
                           "火水",
                           1,
                           {panelRow("剣火", "剣"), panelRow("剣水", "剣")},
                           "魔王に1点のダメージ\n",
                           {panelRow("剣火", "剣"), panelRow("剣水", "剣")}},
        NaturalisationCase{"NoRows", "火", 1, {}, "火パネルが無い。\n魔王に1点のダメージ\n", {}},
        // The last turn has no next column.
        NaturalisationCase{"LastTurn",
                           "火",
                           50,
                           {panelRow("", "火")},
                           "火パネルが無い。\n魔王に1点のダメージ\n",
                           {panelRow("", "火")}}),
    caseName<NaturalisationCase>);

}  // namespace
}  // namespace match_test
