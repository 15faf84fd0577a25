// Alchemy: each token of the text converts the first panel of the user's
// next column that is not yet that element.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match_fixture.h"

namespace match_test {
namespace {

struct AlchemyCase {
  const char* label;
  std::string alchemy;  // Shift_JIS bytes
  int32_t turn;
  std::vector<std::string> rows;   // 勇者's grid
  std::string lines;               // after the use and rights lines
  std::vector<std::string> after;  // 勇者's grid afterwards
};

using match_test::PrintTo;

class Alchemy : public MatchTest, public ::testing::WithParamInterface<AlchemyCase> {};

TEST_P(Alchemy, ConvertsTheNextColumnOrSaysThereIsNoPanel) {
  const AlchemyCase& c = GetParam();
  SkillDef& skill = addSkill("錬", "錬金");
  std::copy(c.alchemy.begin(), c.alchemy.end(), skill.alchemy);
  setUpFighter(0, "勇者", 10, 1);
  give(0, skill);
  setPanels(0, c.rows);
  setUpFighter(1, "魔王", 30, 1);

  startAndChoose(c.turn);
  resolveLevel(0);
  EXPECT_TRUE(sameLog(logText(), crlf("勇者は錬金を使用した。\n残り行動権は0\n" + c.lines)));
  EXPECT_EQ(gridOf(0), c.after);
}

// In turn 1 the next column is column 1; column 0 is never touched.
INSTANTIATE_TEST_SUITE_P(
    Cases, Alchemy,
    ::testing::Values(AlchemyCase{"ConvertsTheFirstRowsThatDiffer",
                                  sjis("火火"),
                                  1,
                                  {panelRow("水火", "剣"), panelRow("水水", "剣"),
                                   panelRow("水地", "剣"), panelRow("水水", "剣")},
                                  "水パネルを火に変えた。\n地パネルを火に変えた。\n",
                                  {panelRow("水火", "剣"), panelRow("水火", "剣"),
                                   panelRow("水火", "剣"), panelRow("水水", "剣")}},
                      AlchemyCase{"ColumnAlreadyAllOfIt",
                                  sjis("火"),
                                  1,
                                  {panelRow("剣火", "剣"), panelRow("剣火", "剣")},
                                  "火でないパネルが無い\n",
                                  {panelRow("剣火", "剣"), panelRow("剣火", "剣")}},
                      AlchemyCase{"NoRows", sjis("火"), 1, {}, "火でないパネルが無い\n", {}},
                      // The last turn has no next column: one no-panel line per token.
                      AlchemyCase{"LastTurn",
                                  sjis("火水"),
                                  50,
                                  {panelRow("", "剣")},
                                  "火でないパネルが無い\n水でないパネルが無い\n",
                                  {panelRow("", "剣")}},
                      AlchemyCase{"TokenNamingNoElement",
                                  sjis("無"),
                                  1,
                                  {panelRow("", "剣")},
                                  "無でないパネルが無い\n",
                                  {panelRow("", "剣")}},
                      AlchemyCase{"TrailingSingleByte",
                                  sjis("火") + "a",
                                  1,
                                  {panelRow("", "剣")},
                                  "剣パネルを火に変えた。\naでないパネルが無い\n",
                                  {panelRow("剣火", "剣")}}),
    caseName<AlchemyCase>);

}  // namespace
}  // namespace match_test
