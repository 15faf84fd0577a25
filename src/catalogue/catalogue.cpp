/*
 * Resets a catalogue in place, so nothing of an earlier load remains.
 */
#include "catalogue/catalogue.h"

#include <cstring>

void setSkillDefaults(Catalogue& catalogue) {
  std::memset(catalogue.ShortnameIndex, 0, sizeof catalogue.ShortnameIndex);
  for (SkillDef& record : catalogue.SkillTable) {
    // Zeroing comes first, as it would wipe the values set below.
    std::memset(&record, 0, sizeof record);
    record.maxuse = 1;
    record.keep = 0;
    record.prevent = 100;
  }
  catalogue.skillCount = 0;
  std::memset(catalogue.nameMeasures, 0, sizeof catalogue.nameMeasures);
  std::memset(catalogue.firstCostElements, 0, sizeof catalogue.firstCostElements);
  std::memset(catalogue.compiledLists, 0, sizeof catalogue.compiledLists);
  for (CompiledSkill& compiled : catalogue.compiled) {
    std::memset(&compiled, 0, sizeof compiled);
    // Zero will not do here, being the code of Sword.
    compiled.optionElement = -1;
    // nextSpeedLevel passes over a record left at this value.
    compiled.speedLevel = kNoSpeedLevel;
  }
}
