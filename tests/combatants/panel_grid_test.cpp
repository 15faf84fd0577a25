#include "combatants/panel_grid.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_table.h"
#include "combatants/combatants_support.h"

namespace {

using Cell = std::pair<int, int>;  // row, column

// A combatant whose grid is set by hand: every panel Earth unless a test
// says otherwise, so that the other five elements appear only where placed.
class PanelGridTest : public ::testing::Test {
 protected:
  void SetUp() override { combatants_test::resetCatalogue(1); }

  void makeGrid(int rows, int turn) {
    fighter.sense = rows;
    fighter.turn = turn;
    setPanelRows(fighter, std::vector<PanelRow>(static_cast<size_t>(rows), filledRow(Earth)));
  }
  static PanelRow filledRow(int element) {
    PanelRow row;
    row.fill(element);
    return row;
  }
  // Sets column c from the top row down.
  void setColumn(int column, const std::vector<int>& codes) {
    for (size_t r = 0; r < codes.size(); ++r) setPanel(fighter, r, column, codes[r]);
  }
  // The grid as it was, with the given cells turned white.
  static std::vector<PanelRow> whitened(std::vector<PanelRow> grid,
                                        const std::vector<Cell>& cells) {
    for (const Cell& cell : cells) grid[cell.first][cell.second] = White;
    return grid;
  }

  Combatant fighter;
};

TEST_F(PanelGridTest, CountsOnlyTheColumnOfTheGivenTurn) {
  makeGrid(3, 1);
  setColumn(0, {Fire, Water, Fire});
  setColumn(1, {Fire, Fire, Fire});
  setColumn(kColumns - 1, {Fire, Fire, Fire});  // where a column -1 would wrap to
  EXPECT_EQ(countPanels(fighter, Fire, 1), 2);
  EXPECT_EQ(countPanels(fighter, Water, 1), 1);
  EXPECT_EQ(countPanels(fighter, Sword, 1), 0);
  EXPECT_EQ(countPanels(fighter, Fire, 2), 3);
  EXPECT_EQ(countPanels(fighter, Fire, kColumns), 3);
  // The column before turn 1 does not exist, nor does the one after turn 50.
  EXPECT_EQ(countPanels(fighter, Fire, 0), 0);
  EXPECT_EQ(countPanels(fighter, Earth, kColumns + 1), 0);
}

TEST_F(PanelGridTest, WhitenedPanelNoLongerCounts) {
  makeGrid(2, 3);
  SkillTable[0].level = 1;
  SkillTable[0].costCodes[0][0] = Wind;
  fighter.slots = {combatants_test::slotOf(0)};
  fighter.activeSlot = 0;
  setColumn(2, {Wind, Wind});
  whitenUsedPanels(fighter);
  EXPECT_EQ(countPanels(fighter, Wind, 3), 1);
  EXPECT_EQ(countPanels(fighter, White, 3), 1);
}

TEST_F(PanelGridTest, ConvertChangesTheFirstOtherPanelOfTheNextColumn) {
  makeGrid(3, 1);
  setColumn(0, {Sword, Sword, Sword});
  setColumn(1, {Fire, Water, Wind});
  const std::vector<PanelRow> before = fighter.panelRows;

  // The top panel is already fire, so the second one changes.
  EXPECT_EQ(convertPanel(fighter, jp::kFireName.sjis), Water);
  std::vector<PanelRow> expected = before;
  expected[1][1] = Fire;
  EXPECT_EQ(fighter.panelRows, expected);

  EXPECT_EQ(convertPanel(fighter, jp::kFireName.sjis), Wind);
  EXPECT_EQ(convertPanel(fighter, jp::kFireName.sjis), -1);  // the column holds only fire
  expected[2][1] = Fire;
  EXPECT_EQ(fighter.panelRows, expected);

  EXPECT_EQ(convertPanel(fighter, jp::kWhiteName.sjis), Fire);
  expected[0][1] = White;
  EXPECT_EQ(fighter.panelRows, expected);
}

TEST_F(PanelGridTest, ConvertWithoutATargetChangesNothing) {
  struct Case {
    const char* label;
    int turn;
    const char* name;
  };
  const Case cases[] = {
      {"the last turn has no next column", kTurns, jp::kFireName.sjis},
      {"a key that names no element", 5, jp::kRainKey.sjis},
      {"ASCII", 5, "AB"},
      {"a name cut to its first byte", 5, "\x89"},
      {"an empty text", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    makeGrid(2, c.turn);
    setColumn(kColumns - 1, {Sword, Water});
    setColumn(c.turn % kColumns, {Sword, Water});
    const std::vector<PanelRow> before = fighter.panelRows;
    EXPECT_EQ(convertPanel(fighter, c.name), -1);
    EXPECT_EQ(fighter.panelRows, before);
  }
}

TEST_F(PanelGridTest, WhitenPanelOfTakesOneTopmostMatchOfTheNextColumn) {
  makeGrid(3, 1);
  setColumn(0, {Water, Water, Water});
  setColumn(1, {Fire, Water, Water});
  const std::vector<PanelRow> before = fighter.panelRows;

  EXPECT_EQ(whitenPanelOf(fighter, Water), 1);
  EXPECT_EQ(fighter.panelRows, whitened(before, {{1, 1}}));
  EXPECT_EQ(whitenPanelOf(fighter, Water), 1);
  EXPECT_EQ(fighter.panelRows, whitened(before, {{1, 1}, {2, 1}}));
  EXPECT_EQ(whitenPanelOf(fighter, Water), 0);
  EXPECT_EQ(fighter.panelRows, whitened(before, {{1, 1}, {2, 1}}));
}

TEST_F(PanelGridTest, WhitenPanelOfInTheLastTurnChangesNothing) {
  makeGrid(2, kTurns);
  setColumn(kColumns - 1, {Water, Water});
  const std::vector<PanelRow> before = fighter.panelRows;
  EXPECT_EQ(whitenPanelOf(fighter, Water), 0);
  EXPECT_EQ(whitenPanelOf(fighter, Earth), 0);
  EXPECT_EQ(fighter.panelRows, before);
}

TEST_F(PanelGridTest, WhitenRecentPanelsCoversTheLastNColumnsThatExist) {
  struct Case {
    const char* label;
    int turn;
    int n;
    std::vector<Cell> whitenedCells;
  };
  // Fire stands in columns 0 to 3 of both rows and in the last column,
  // which a column before 0 must not reach.
  const Case cases[] = {
      {"n 2 in turn 3: columns 2 and 1", 3, 2, {{0, 1}, {0, 2}, {1, 1}, {1, 2}}},
      {"n 1: the current column", 4, 1, {{0, 3}, {1, 3}}},
      {"n beyond the turn", 2, 5, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {"the largest n", 1, INT_MAX, {{0, 0}, {1, 0}}},
      {"n 0", 3, 0, {}},
      {"negative n", 3, -4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    makeGrid(2, c.turn);
    for (int column : {0, 1, 2, 3, kColumns - 1}) setColumn(column, {Fire, Fire});
    const std::vector<PanelRow> before = fighter.panelRows;
    EXPECT_EQ(whitenRecentPanels(fighter, Fire, c.n), static_cast<int>(c.whitenedCells.size()));
    EXPECT_EQ(fighter.panelRows, whitened(before, c.whitenedCells));
  }
}

TEST_F(PanelGridTest, WhitenRecentPanelsOfWhiteOnlyCounts) {
  makeGrid(2, 2);
  setColumn(0, {White, Fire});
  setColumn(1, {White, White});
  const std::vector<PanelRow> before = fighter.panelRows;
  EXPECT_EQ(whitenRecentPanels(fighter, White, 2), 3);
  EXPECT_EQ(fighter.panelRows, before);
}

TEST_F(PanelGridTest, NoRowsMeansNothingToCountOrChange) {
  makeGrid(0, 3);
  EXPECT_EQ(countPanels(fighter, Earth, 3), 0);
  EXPECT_EQ(convertPanel(fighter, jp::kFireName.sjis), -1);
  EXPECT_EQ(whitenPanelOf(fighter, Earth), 0);
  EXPECT_EQ(whitenRecentPanels(fighter, Earth, 3), 0);
  EXPECT_TRUE(fighter.panelRows.empty());
}

// Whitening of the panels that paid the active skill. In every case column
// turn - 2 holds Fire, Water, Water from the top and column turn - 1 holds
// Water, Fire, Fire; the last column holds Fire and Water in every row, so
// that a reach before column 0 shows.
struct UsedPanelsCase {
  const char* label;
  int level;
  int costAlternative;
  int costs[kCostStrings][2];
  int turn;
  std::vector<Cell> whitenedCells;  // as offsets from column turn - 2
};

const UsedPanelsCase kUsedPanelsCases[] = {
    {"level 0 needs no panel", 0, 0, {{Fire, Fire}, {Fire, Fire}}, 5, {}},
    {"level 1: topmost match in the current column",
     1,
     0,
     {{Fire, Water}, {Water, Water}},
     5,
     {{1, 1}}},
    {"level 1 ignores the second cost", 1, 1, {{Water, Sword}, {Fire, Sword}}, 5, {{0, 1}}},
    {"level 1 without a match", 1, 0, {{Sword, Sword}, {Sword, Sword}}, 5, {}},
    {"level 2, first cost", 2, 0, {{Water, Fire}, {Sword, Sword}}, 5, {{1, 0}, {1, 1}}},
    {"level 2, second cost", 2, 1, {{Sword, Sword}, {Fire, Water}}, 5, {{0, 0}, {0, 1}}},
    {"level 2 naming one element twice",
     2,
     0,
     {{Water, Water}, {Sword, Sword}},
     5,
     {{1, 0}, {0, 1}}},
    {"level 2 whose first panel is missing", 2, 0, {{Wind, Fire}, {Sword, Sword}}, 5, {{1, 1}}},
    {"level 2 whose second panel is missing", 2, 0, {{Fire, Wind}, {Sword, Sword}}, 5, {{0, 0}}},
    {"level 2 in turn 1 has no column before", 2, 0, {{Fire, Water}, {Sword, Sword}}, 1, {{0, 1}}},
    {"level 3 is no level", 3, 0, {{Fire, Water}, {Fire, Water}}, 5, {}},
    {"negative level", -1, 0, {{Fire, Water}, {Fire, Water}}, 5, {}},
};

TEST_F(PanelGridTest, WhitenUsedPanelsTakesTheTopmostMatchPerCostElement) {
  for (const UsedPanelsCase& c : kUsedPanelsCases) {
    SCOPED_TRACE(c.label);
    makeGrid(3, c.turn);
    const int first = c.turn - 2;
    if (first >= 0) setColumn(first, {Fire, Water, Water});
    setColumn(c.turn - 1, {Water, Fire, Fire});
    setColumn(kColumns - 1, {Fire, Water, Fire});
    SkillDef& skill = SkillTable[0];
    skill.level = c.level;
    for (int k = 0; k < kCostStrings; ++k) {
      skill.costCodes[k][0] = c.costs[k][0];
      skill.costCodes[k][1] = c.costs[k][1];
    }
    fighter.slots = {combatants_test::slotOf(0)};
    fighter.activeSlot = 0;
    fighter.costAlternative = c.costAlternative;
    std::vector<Cell> cells;
    for (const Cell& cell : c.whitenedCells) cells.push_back({cell.first, first + cell.second});
    const std::vector<PanelRow> expected = whitened(fighter.panelRows, cells);

    whitenUsedPanels(fighter);
    EXPECT_EQ(fighter.panelRows, expected);
  }
}

TEST_F(PanelGridTest, DrawFollowsTheRandomSequenceRowByRow) {
  const unsigned seed = 12345;
  std::srand(seed);
  std::vector<PanelRow> expected(3);
  for (PanelRow& row : expected) {
    for (int32_t& panel : row) panel = std::rand() % kElementCount;
  }
  const int afterGrid = std::rand();

  std::srand(seed);
  fighter.sense = 3;
  drawPanels(fighter);
  EXPECT_EQ(fighter.panelRows, expected);
  EXPECT_EQ(std::rand(), afterGrid);  // exactly one draw per panel
}

TEST_F(PanelGridTest, DrawMakesNoRowWithoutSense) {
  for (int sense : {0, -1, INT_MIN}) {
    SCOPED_TRACE(sense);
    std::srand(7);
    const int firstDraw = std::rand();
    std::srand(7);
    fighter.sense = sense;
    drawPanels(fighter);
    EXPECT_TRUE(fighter.panelRows.empty());
    EXPECT_EQ(std::rand(), firstDraw);
  }
}

// Whitens what a skill of the given level and first cost paid.
void whitenPaid(Combatant& c, int level, int first, int second) {
  SkillTable[0].level = level;
  SkillTable[0].costCodes[0][0] = first;
  SkillTable[0].costCodes[0][1] = second;
  c.slots = {combatants_test::slotOf(0)};
  c.activeSlot = 0;
  c.costAlternative = 0;
  whitenUsedPanels(c);
}

// The counts countPanels answers from must equal a recount of the grid after
// every kind of change. Each operation runs on a drawn grid of many rows, so
// several rows of each element share every column.
TEST_F(PanelGridTest, CountsFollowEveryChangeOfTheGrid) {
  struct Case {
    const char* label;
    void (*change)(Combatant&);
  };
  const Case cases[] = {
      {"drawing", [](Combatant&) {}},
      {"drawing more rows", [](Combatant& c) { drawPanels(c); }},
      {"one panel set", [](Combatant& c) { setPanel(c, 3, 7, White); }},
      {"a row added", [](Combatant& c) { addPanelRow(c, PanelRow{}); }},
      {"the grid replaced",
       [](Combatant& c) {
         setPanelRows(c, {PanelRow{}, PanelRow{}});
       }},
      {"conversion, repeated until the column is one element",
       [](Combatant& c) {
         while (convertPanel(c, jp::kFireName.sjis) != -1) {
         }
       }},
      {"whitening in the next column",
       [](Combatant& c) {
         while (whitenPanelOf(c, Water) == 1) {
         }
       }},
      {"whitening of recent columns", [](Combatant& c) { whitenRecentPanels(c, Wind, 4); }},
      {"whitening of white panels", [](Combatant& c) { whitenRecentPanels(c, White, kColumns); }},
      {"the panel a one-panel cost paid", [](Combatant& c) { whitenPaid(c, 1, Earth, Earth); }},
      {"the panels a two-panel cost paid", [](Combatant& c) { whitenPaid(c, 2, Sword, Fire); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fighter = Combatant{};
    fighter.sense = 40;
    fighter.turn = 6;
    std::srand(99);
    drawPanels(fighter);
    c.change(fighter);
    PanelCounts recount = {};
    for (const PanelRow& row : fighter.panelRows) {
      for (int column = 0; column < kColumns; ++column) ++recount[column][row[column]];
    }
    EXPECT_EQ(fighter.panelCounts, recount);
    for (int e = 0; e < kElementCount; ++e) {
      EXPECT_EQ(countPanels(fighter, e, fighter.turn), recount[fighter.turn - 1][e]);
    }
  }
}

}  // namespace
