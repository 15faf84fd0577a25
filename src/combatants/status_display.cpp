#include "combatants/status_display.h"

#include <algorithm>
#include <cstdint>

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"

// The marks around a maintained skill's name, the end of a skill's line and
// the end of the block, prepared as every message is.
constexpr jp::Text kKeptOpen{"[", "["};
constexpr jp::Text kKeptClose{"]", "]"};
constexpr jp::Text kLineEnd{"\n", "\n"};
constexpr jp::Text kBlockEnd{"\n\n", "\n\n"};

// The line feeds of a message's fixed pieces.
template <const jp::Text& text>
constexpr int64_t kFixedLines = kPreparedFormat<text>.lines;

// The lines printStatus writes, counted as writing them counts them (the
// fixed pieces' line feeds and the names'), without going through every
// piece: a log that goes nowhere needs no more.
static int64_t statusLines(const Catalogue& catalogue, const Combatant& combatant) {
  int64_t lines = kFixedLines<jp::kStatusName> + combatant.nameMeasure.lineFeeds +
                  kFixedLines<jp::kStatusHp> + kFixedLines<jp::kStatusMovesSense> +
                  kFixedLines<jp::kStatusSkills>;
  for (const SkillSlot& slot : combatant.slots) {
    if (slot.kept == 1) lines += kFixedLines<kKeptOpen> + kFixedLines<kKeptClose>;
    lines += catalogue.nameMeasures[slot.skill].lineFeeds +
             int64_t{std::max(slot.poison, 0)} * kFixedLines<jp::kStatusPoisonMark> +
             kFixedLines<kLineEnd>;
  }
  lines += static_cast<int64_t>(combatant.panelRows.size());  // a line a row
  lines += int64_t{std::max(combatant.rumors, 0)} * kFixedLines<jp::kStatusRumorMark> +
           int64_t{std::max(combatant.mirrors, 0)} * kFixedLines<jp::kStatusMirrorMark> +
           kFixedLines<kBlockEnd>;
  return lines;
}

void printStatus(BattleLog& log, const Catalogue& catalogue, const Combatant& combatant) {
  if (!formatsText(log)) {
    log.lines += statusLines(catalogue, combatant);
    return;
  }
  logPrint<jp::kStatusName>(log, nameOf(combatant));
  logPrint<jp::kStatusHp>(log, combatant.hp, combatant.maxHp);
  logPrint<jp::kStatusMovesSense>(log, combatant.moves, combatant.sense);
  logPrint<jp::kStatusSkills>(log);
  for (const SkillSlot& slot : combatant.slots) {
    if (slot.kept == 1) logPrint<kKeptOpen>(log);
    logString(log, skillName(catalogue, slot.skill));
    for (int32_t i = 0; i < slot.poison; ++i) logPrint<jp::kStatusPoisonMark>(log);
    if (slot.kept == 1) logPrint<kKeptClose>(log);
    logPrint<kLineEnd>(log);
  }
  // One line of 50 two-byte names per row, column 0 first; made only for a
  // log that keeps text, and counted as one line by every log.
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
    logMadeString(log, line, 1);
  }
  for (int32_t i = 0; i < combatant.rumors; ++i) logPrint<jp::kStatusRumorMark>(log);
  for (int32_t i = 0; i < combatant.mirrors; ++i) logPrint<jp::kStatusMirrorMark>(log);
  logPrint<kBlockEnd>(log);
}
