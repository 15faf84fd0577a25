/*
 * Fills nameMeasures index for index with SkillTable, leaving entries from skillCount on
 * untouched.
 */
#include "catalogue/name_measures.h"

void measureNames(Catalogue& catalogue) {
  for (int i = 0; i < catalogue.skillCount; ++i) {
    catalogue.nameMeasures[i] = measureText(catalogue.SkillTable[i].name);
  }
}
