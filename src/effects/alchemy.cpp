/*
 * Converts the user's panels one by one, as the skill's text of two-byte tokens directs, and logs
 * each result.
 */
#include "effects/alchemy.h"

#include <cstring>

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/text.h"
#include "combatants/panel_grid.h"

void Alchemy(const SkillUse& use) {
  for (size_t p = 0; p < std::strlen(activeSkillOf(use).alchemy); p += 2) {
    const TwoByteToken token = twoByteTokenAt(activeSkillOf(use).alchemy, p);
    const int had = convertPanel(use.user, token.bytes, use.turn);
    // -1 means no panel was converted; otherwise had indexes the element replaced.
    if (had == -1) {
      logPrint<jp::kNoOtherPanelLine>(use.log, token.bytes);
    } else {
      logPrint<jp::kConvertedLine>(use.log, ElementNames[had], token.bytes);
    }
  }
}
