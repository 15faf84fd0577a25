#include "effects/acquisition.h"

#include <cstring>

#include "catalogue/japanese_text.h"
#include "catalogue/text.h"
#include "combatants/skill_list.h"

void SkillAcquisition(const SkillUse& use) {
  for (size_t p = 0; p < std::strlen(activeSkillOf(use).getskill); p += 2) {
    const TwoByteToken token = twoByteTokenAt(activeSkillOf(use).getskill, p);
    const int acquired = acquireSkill(use.catalogue, use.user, token.bytes);
    if (acquired != -1) {
      logPrint(use.log, jp::kAcquiredLine.sjis, use.user.name,
               use.catalogue.SkillTable[acquired].name);
    }
  }
}
