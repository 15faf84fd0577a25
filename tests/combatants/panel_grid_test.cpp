#include "combatants/panel_grid.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_table.h"
#include "catalogue_fixture.h"
#include "combatants/combatants_support.h"

namespace {

using Cell = std::pair<int, int>;  // row, column

// A combatant whose grid is set by hand: every panel Earth unless a test
// says otherwise, so that the other five elements appear only where placed.
class PanelGridTest : public CatalogueTest {
 protected:
  void SetUp() override { resetCatalogue(1); }

  void makeGrid(int rows, int turn) {
    fighter.sense = rows;
    this->turn = turn;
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
  int turn = 0;  // the turn the grid is looked at in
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
  whitenUsedPanels(cat, fighter, turn);
  EXPECT_EQ(countPanels(fighter, Wind, 3), 1);
  EXPECT_EQ(countPanels(fighter, White, 3), 1);
}

TEST_F(PanelGridTest, ConvertChangesTheFirstOtherPanelOfTheNextColumn) {
  makeGrid(3, 1);
  setColumn(0, {Sword, Sword, Sword});
  setColumn(1, {Fire, Water, Wind});
  const std::vector<PanelRow> before = fighter.panelRows;

  // The top panel is already fire, so the second one changes.
  EXPECT_EQ(convertPanel(fighter, jp::kFireName.sjis, turn), Water);
  std::vector<PanelRow> expected = before;
  expected[1][1] = Fire;
  EXPECT_EQ(fighter.panelRows, expected);

  EXPECT_EQ(convertPanel(fighter, jp::kFireName.sjis, turn), Wind);
  EXPECT_EQ(convertPanel(fighter, jp::kFireName.sjis, turn), -1);  // the column holds only fire
  expected[2][1] = Fire;
  EXPECT_EQ(fighter.panelRows, expected);

  EXPECT_EQ(convertPanel(fighter, jp::kWhiteName.sjis, turn), Fire);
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
    EXPECT_EQ(convertPanel(fighter, c.name, turn), -1);
    EXPECT_EQ(fighter.panelRows, before);
  }
}

TEST_F(PanelGridTest, WhitenPanelOfTakesOneTopmostMatchOfTheNextColumn) {
  makeGrid(3, 1);
  setColumn(0, {Water, Water, Water});
  setColumn(1, {Fire, Water, Water});
  const std::vector<PanelRow> before = fighter.panelRows;

  EXPECT_EQ(whitenPanelOf(fighter, Water, turn), 1);
  EXPECT_EQ(fighter.panelRows, whitened(before, {{1, 1}}));
  EXPECT_EQ(whitenPanelOf(fighter, Water, turn), 1);
  EXPECT_EQ(fighter.panelRows, whitened(before, {{1, 1}, {2, 1}}));
  EXPECT_EQ(whitenPanelOf(fighter, Water, turn), 0);
  EXPECT_EQ(fighter.panelRows, whitened(before, {{1, 1}, {2, 1}}));
}

TEST_F(PanelGridTest, WhitenPanelOfInTheLastTurnChangesNothing) {
  makeGrid(2, kTurns);
  setColumn(kColumns - 1, {Water, Water});
  const std::vector<PanelRow> before = fighter.panelRows;
  EXPECT_EQ(whitenPanelOf(fighter, Water, turn), 0);
  EXPECT_EQ(whitenPanelOf(fighter, Earth, turn), 0);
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
    EXPECT_EQ(whitenRecentPanels(fighter, Fire, c.n, turn),
              static_cast<int>(c.whitenedCells.size()));
    EXPECT_EQ(fighter.panelRows, whitened(before, c.whitenedCells));
  }
}

TEST_F(PanelGridTest, WhitenRecentPanelsOfWhiteOnlyCounts) {
  makeGrid(2, 2);
  setColumn(0, {White, Fire});
  setColumn(1, {White, White});
  const std::vector<PanelRow> before = fighter.panelRows;
  EXPECT_EQ(whitenRecentPanels(fighter, White, 2, turn), 3);
  EXPECT_EQ(fighter.panelRows, before);
}

TEST_F(PanelGridTest, NoRowsMeansNothingToCountOrChange) {
  makeGrid(0, 3);
  EXPECT_EQ(countPanels(fighter, Earth, 3), 0);
  EXPECT_EQ(convertPanel(fighter, jp::kFireName.sjis, turn), -1);
  EXPECT_EQ(whitenPanelOf(fighter, Earth, turn), 0);
  EXPECT_EQ(whitenRecentPanels(fighter, Earth, 3, turn), 0);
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

    whitenUsedPanels(cat, fighter, turn);
    EXPECT_EQ(fighter.panelRows, expected);
  }
}

// The rows are drawn from the match's generator, one draw per panel, so the
// second side's rows continue where the first side's ended. Which panel gets
// which draw the reference matches prove byte for byte.
TEST_F(PanelGridTest, DrawTakesOneValuePerPanelFromTheGenerator) {
  constexpr int kRows = 40;
  PanelGenerator generator(12345);
  PanelGenerator reference(12345);
  fighter.sense = kRows;
  drawPanels(fighter, generator);
  ASSERT_EQ(fighter.panelRows.size(), static_cast<size_t>(kRows));
  for (int i = 0; i < kRows * kColumns; ++i) reference.next();
  EXPECT_EQ(generator.next(), reference.next());
  // Every element, White among them, comes out of 2000 draws.
  std::vector<int> seen(kElementCount, 0);
  for (const PanelRow& row : fighter.panelRows) {
    for (int32_t panel : row) {
      ASSERT_GE(panel, 0);
      ASSERT_LT(panel, kElementCount);
      ++seen[static_cast<size_t>(panel)];
    }
  }
  for (int e = 0; e < kElementCount; ++e) EXPECT_GT(seen[static_cast<size_t>(e)], 0) << e;
}

TEST_F(PanelGridTest, DrawMakesNoRowWithoutSense) {
  for (int sense : {0, -1, INT_MIN}) {
    SCOPED_TRACE(sense);
    PanelGenerator generator(7);
    const int32_t firstDraw = PanelGenerator(7).next();
    fighter.sense = sense;
    drawPanels(fighter, generator);
    EXPECT_TRUE(fighter.panelRows.empty());
    EXPECT_EQ(generator.next(), firstDraw);
  }
}

// Whitens what a skill of the given level and first cost paid in turn.
void whitenPaid(Catalogue& cat, Combatant& c, int turn, int level, int first, int second) {
  cat.SkillTable[0].level = level;
  cat.SkillTable[0].costCodes[0][0] = first;
  cat.SkillTable[0].costCodes[0][1] = second;
  c.slots = {combatants_test::slotOf(0)};
  c.activeSlot = 0;
  c.costAlternative = 0;
  whitenUsedPanels(cat, c, turn);
}

// The counts countPanels answers from must equal a recount of the grid after
// every kind of change. Each operation runs on a drawn grid of many rows, so
// several rows of each element share every column.
TEST_F(PanelGridTest, CountsFollowEveryChangeOfTheGrid) {
  struct Case {
    const char* label;
    std::function<void(Combatant&)> change;
  };
  constexpr int kTurn = 6;
  PanelGenerator more(7);
  const Case cases[] = {
      {"drawing", [](Combatant&) {}},
      {"drawing more rows", [&](Combatant& c) { drawPanels(c, more); }},
      {"one panel set", [](Combatant& c) { setPanel(c, 3, 7, White); }},
      {"a row added", [](Combatant& c) { addPanelRow(c, PanelRow{}); }},
      {"the grid replaced",
       [](Combatant& c) {
         setPanelRows(c, {PanelRow{}, PanelRow{}});
       }},
      {"conversion, repeated until the column is one element",
       [](Combatant& c) {
         while (convertPanel(c, jp::kFireName.sjis, kTurn) != -1) {
         }
       }},
      {"whitening in the next column",
       [](Combatant& c) {
         while (whitenPanelOf(c, Water, kTurn) == 1) {
         }
       }},
      {"whitening of recent columns", [](Combatant& c) { whitenRecentPanels(c, Wind, 4, kTurn); }},
      {"whitening of white panels",
       [](Combatant& c) { whitenRecentPanels(c, White, kColumns, kTurn); }},
      {"the panel a one-panel cost paid",
       [&](Combatant& c) { whitenPaid(cat, c, kTurn, 1, Earth, Earth); }},
      {"the panels a two-panel cost paid",
       [&](Combatant& c) { whitenPaid(cat, c, kTurn, 2, Sword, Fire); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fighter = Combatant{};
    fighter.sense = 40;
    PanelGenerator generator(99);
    drawPanels(fighter, generator);
    c.change(fighter);
    PanelCounts recount = {};
    for (const PanelRow& row : fighter.panelRows) {
      for (int column = 0; column < kColumns; ++column) ++recount[column][row[column]];
    }
    EXPECT_EQ(fighter.panelCounts, recount);
    for (int e = 0; e < kElementCount; ++e) {
      EXPECT_EQ(countPanels(fighter, e, kTurn), recount[kTurn - 1][e]);
    }
  }
}

}  // namespace
