#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/elements.h"
#include "combatants/combatant.h"
#include "combatants/panel_generator.h"

// Every change to a grid goes through these three, which keep the counts per
// column and element that countPanels answers from.

// Sets the panel at row and column to element.
void setPanel(Combatant& combatant, size_t row, int column, int element);

// Adds a row below the others.
void addPanelRow(Combatant& combatant, const PanelRow& row);

// Replaces the whole grid.
void setPanelRows(Combatant& combatant, const std::vector<PanelRow>& rows);

// Draws sense rows of panels from the match's generator, row by row, column 0
// to the last.
void drawPanels(Combatant& combatant, PanelGenerator& generator);

// Rows whose panel in the column of turn n (column n - 1) equals element.
// A column outside the grid counts 0. Constant time, whatever the rows.
inline int countPanels(const Combatant& combatant, int element, int n) {
  if (n < 1 || n > kColumns || !isElement(element)) return 0;  // no such column or element
  return combatant.panelCounts[n - 1][element];
}

// Turns the first panel of the column after turn's that is not the named
// element into it. Returns the code the panel had, or -1 when nothing changed.
int convertPanel(Combatant& combatant, const char* elementName, int turn);

// Whitens the first panel of the column after turn's that equals element.
// Returns 1 when a panel was whitened, else 0.
int whitenPanelOf(Combatant& combatant, int element, int turn);

// Whitens every panel equal to element in turn's column and the n - 1
// columns before it. Returns how many it found.
int whitenRecentPanels(Combatant& combatant, int element, int n, int turn);

// Whitens the panels that paid the active skill's cost in turn.
void whitenUsedPanels(const Catalogue& catalogue, Combatant& combatant, int turn);
