#include "combatants/panel_grid.h"

#include "catalogue/elements.h"

// Columns belong to turns: column c is the column of turn c + 1. Columns
// before the first or after the last do not exist and hold no panel.
static bool columnExists(int column) { return column >= 0 && column < kColumns; }

void drawPanels(Combatant& combatant, PanelGenerator& generator) {
  // Row by row, column 0 to the last: this order makes a match replayable
  // from its seed.
  for (int32_t r = 0; r < combatant.sense; ++r) {
    PanelRow row;
    for (int c = 0; c < kColumns; ++c) row[c] = generator.next() % kElementCount;
    combatant.panelRows.push_back(row);
  }
}

int countPanels(const Combatant& combatant, int element, int n) {
  if (n < 1 || n > kColumns) return 0;  // no such column
  const int column = n - 1;
  int count = 0;
  for (const PanelRow& row : combatant.panelRows) {
    if (row[column] == element) ++count;
  }
  return count;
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
  for (PanelRow& row : combatant.panelRows) {
    if (row[column] != target) {
      const int had = row[column];
      row[column] = target;
      return had;
    }
  }
  return -1;
}

int whitenPanelOf(Combatant& combatant, int element, int turn) {
  const int column = turn;  // the next turn's column
  if (!columnExists(column)) return 0;
  for (PanelRow& row : combatant.panelRows) {
    if (row[column] == element) {
      row[column] = White;
      return 1;
    }
  }
  return 0;
}

int whitenRecentPanels(Combatant& combatant, int element, int n, int turn) {
  int count = 0;
  for (PanelRow& row : combatant.panelRows) {
    for (int j = 1; j <= n; ++j) {
      const int column = turn - j;
      if (!columnExists(column)) break;
      if (row[column] == element) {
        row[column] = White;
        ++count;
      }
    }
  }
  return count;
}

// Whitens the topmost panel of column that shows element; false when none does.
static bool whitenFirstInColumn(Combatant& combatant, int column, int element) {
  if (!columnExists(column)) return false;
  for (PanelRow& row : combatant.panelRows) {
    if (row[column] == element) {
      row[column] = White;
      return true;
    }
  }
  return false;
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
