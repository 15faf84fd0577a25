#include "effects/acquisition.h"

#include <cstring>

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_table.h"
#include "combatants/panel_grid.h"
#include "combatants/skill_list.h"

// The token at offset p: two bytes, or the last one when the text ends after it.
struct Token {
  char bytes[3];
};

static Token tokenAt(const char* text, size_t p) {
  Token token{};
  token.bytes[0] = text[p];
  token.bytes[1] = text[p] == '\0' ? '\0' : text[p + 1];
  return token;
}

void SkillAcquisition(Match& match, int user) {
  Combatant& self = match.fighters[user];
  // A slot acquired in front moves the active slot with its slot, so the
  // text read through it stays the same record, of the same length.
  const size_t length = std::strlen(SkillTable[activeSkillSlot(self).skill].getskill);
  for (size_t p = 0; p < length; p += 2) {
    const Token token = tokenAt(SkillTable[activeSkillSlot(self).skill].getskill, p);
    const int acquired = acquireSkill(self, token.bytes);
    if (acquired != -1) {
      logPrint(match.log, jp::kAcquiredLine.sjis, self.name, SkillTable[acquired].name);
    }
  }
}

void Alchemy(Match& match, int user) {
  Combatant& self = match.fighters[user];
  for (size_t p = 0; p < std::strlen(SkillTable[activeSkillSlot(self).skill].alchemy); p += 2) {
    const Token token = tokenAt(SkillTable[activeSkillSlot(self).skill].alchemy, p);
    const int had = convertPanel(self, token.bytes);
    if (had == -1) {
      logPrint(match.log, jp::kNoOtherPanelLine.sjis, token.bytes);
    } else {
      logPrint(match.log, jp::kConvertedLine.sjis, ElementNames[had], token.bytes);
    }
  }
}
