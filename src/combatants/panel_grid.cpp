#include "combatants/panel_grid.h"

#include "catalogue/elements.h"

// Columns belong to turns: column c is the column of turn c + 1. Columns
// before the first or after the last do not exist and hold no panel.
static bool columnExists(int column) { return column >= 0 && column < kColumns; }

// Counts only panels that show an element; a code outside them matches no
// cost and no lookup, so it needs no count.
static void countPanel(Combatant& combatant, int column, int element, int32_t delta) {
  if (!isElement(element)) return;
  int32_t& count = combatant.panelCounts[column][element];
  // The first panel of an element in a column may pay a cost none paid before.
  if (count == 0 && delta > 0) combatant.firstChoosable = 0;
  count += delta;
}

void setPanel(Combatant& combatant, size_t row, int column, int element) {
  int32_t& panel = combatant.panelRows[row][column];
  countPanel(combatant, column, panel, -1);
  panel = element;
  countPanel(combatant, column, panel, 1);
}

void addPanelRow(Combatant& combatant, const PanelRow& row) {
  combatant.panelRows.push_back(row);
  for (int c = 0; c < kColumns; ++c) countPanel(combatant, c, row[c], 1);
}

void setPanelRows(Combatant& combatant, const std::vector<PanelRow>& rows) {
  combatant.panelRows.clear();
  combatant.panelCounts = {};
  for (const PanelRow& row : rows) addPanelRow(combatant, row);
}

void drawPanels(Combatant& combatant, PanelGenerator& generator) {
  if (combatant.sense <= 0) return;
  combatant.panelRows.reserve(combatant.panelRows.size() + static_cast<size_t>(combatant.sense));
  // Row by row, column 0 to the last: this order makes a match replayable
  // from its seed. Each row is drawn and counted where it is made.
  for (int32_t r = 0; r < combatant.sense; ++r) {
    PanelRow row;
    generator.fill(row.data(), kColumns);
    // Two loops: the first, on its own, goes four panels at a time.
    for (int32_t& panel : row) {
      panel = static_cast<int32_t>(static_cast<uint32_t>(panel) % kElementCount);
    }
    for (size_t c = 0; c < row.size(); ++c) ++combatant.panelCounts[c][static_cast<size_t>(row[c])];
    combatant.panelRows.push_back(row);
  }
  // New panels may pay costs none paid before.
  combatant.firstChoosable = 0;
}

// The first row whose panel in column shows element (or, with same false, any
// other element), or the number of rows when there is none. The counts say
// at once when a whole column holds no such panel.
static size_t firstRowWhere(const Combatant& combatant, int column, int element, bool same) {
  const size_t rows = combatant.panelRows.size();
  const int32_t matching = isElement(element) ? combatant.panelCounts[column][element] : 0;
  if (same ? matching == 0 : static_cast<size_t>(matching) == rows) return rows;
  for (size_t r = 0; r < rows; ++r) {
    if ((combatant.panelRows[r][column] == element) == same) return r;
  }
  return rows;
}

int convertPanel(Combatant& combatant, const char* elementName, int turn) {
  int target = -1;
  for (int e = 0; e < kElementCount; ++e) {
    if (elementName[0] == ElementNames[e][0] && elementName[0] != '\0' &&
        elementName[1] == ElementNames[e][1]) {
      target = e;
    }
  }
  const int column = turn;  // the next turn's column
  if (target < 0 || !columnExists(column)) return -1;
  const size_t row = firstRowWhere(combatant, column, target, false);
  if (row == combatant.panelRows.size()) return -1;
  const int had = combatant.panelRows[row][column];
  setPanel(combatant, row, column, target);
  return had;
}

// Whitens the topmost panel of column that shows element; false when none does.
static bool whitenFirstInColumn(Combatant& combatant, int column, int element) {
  if (!columnExists(column)) return false;
  const size_t row = firstRowWhere(combatant, column, element, true);
  if (row == combatant.panelRows.size()) return false;
  setPanel(combatant, row, column, White);
  return true;
}

int whitenPanelOf(Combatant& combatant, int element, int turn) {
  return whitenFirstInColumn(combatant, turn, element) ? 1 : 0;  // the next turn's column
}

int whitenRecentPanels(Combatant& combatant, int element, int n, int turn) {
  int count = 0;
  for (int j = 1; j <= n; ++j) {
    const int column = turn - j;
    if (!columnExists(column)) break;
    // A column without a panel of the element is passed over by its count.
    if (isElement(element) && combatant.panelCounts[column][element] == 0) continue;
    // Rows are independent, so column by column whitens the same panels.
    for (size_t r = 0; r < combatant.panelRows.size(); ++r) {
      if (combatant.panelRows[r][column] != element) continue;
      setPanel(combatant, r, column, White);
      ++count;
    }
  }
  return count;
}

void whitenUsedPanels(const Catalogue& catalogue, Combatant& combatant, int turn) {
  const SkillDef& skill = catalogue.SkillTable[activeSkillSlot(combatant).skill];
  const int current = turn - 1;
  if (skill.level == 1) {
    whitenFirstInColumn(combatant, current, skill.costCodes[0][0]);
  } else if (skill.level == 2) {
    const int k = combatant.costAlternative;
    whitenFirstInColumn(combatant, current - 1, skill.costCodes[k][0]);
    whitenFirstInColumn(combatant, current, skill.costCodes[k][1]);
  }
}
