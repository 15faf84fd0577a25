#include "combatants/status_display.h"

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"

void printStatus(BattleLog& log, const Catalogue& catalogue, const Combatant& combatant) {
  logPrint(log, jp::kStatusName.sjis, combatant.name);
  logPrint(log, jp::kStatusHp.sjis, combatant.hp, combatant.maxHp);
  logPrint(log, jp::kStatusMovesSense.sjis, combatant.moves, combatant.sense);
  logPrint(log, "%s", jp::kStatusSkills.sjis);
  for (const SkillSlot& slot : combatant.slots) {
    if (slot.kept == 1) logPrint(log, "[");
    logPrint(log, "%s", catalogue.SkillTable[slot.skill].name);
    for (int32_t i = 0; i < slot.poison; ++i) logPrint(log, "%s", jp::kStatusPoisonMark.sjis);
    if (slot.kept == 1) logPrint(log, "]");
    logPrint(log, "\n");
  }
  // One line of 50 two-byte names per row, column 0 first; made only for a
  // log that keeps text. A row goes out as text, line feed included, so it
  // adds nothing to the log's line count.
  char line[kColumns * kElementNameBytes + 2] = "";
  for (const PanelRow& row : combatant.panelRows) {
    if (formatsText(log)) {
      char* out = line;
      for (int32_t panel : row) {
        *out++ = ElementNames[panel][0];
        *out++ = ElementNames[panel][1];
      }
      *out++ = '\n';
      *out = '\0';
    }
    logPrint(log, "%s", line);
  }
  for (int32_t i = 0; i < combatant.rumors; ++i) logPrint(log, "%s", jp::kStatusRumorMark.sjis);
  for (int32_t i = 0; i < combatant.mirrors; ++i) logPrint(log, "%s", jp::kStatusMirrorMark.sjis);
  logPrint(log, "\n\n");
}
