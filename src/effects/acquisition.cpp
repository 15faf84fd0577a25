#include "effects/acquisition.h"

#include <cstring>

#include "catalogue/japanese_text.h"
#include "catalogue/text.h"
#include "combatants/skill_list.h"

void SkillAcquisition(const SkillUse& use) {
  // A slot acquired in front moves the active slot with its slot, so the
  // text read through it stays the same record, of the same length.
  const size_t length = std::strlen(activeSkillOf(use).getskill);
  for (size_t p = 0; p < length; p += 2) {
    const TwoByteToken token = twoByteTokenAt(activeSkillOf(use).getskill, p);
    const int acquired = acquireSkill(use.catalogue, use.user, token.bytes);
    if (acquired != -1) {
      logPrint<jp::kAcquiredLine>(use.log, nameOf(use.user), skillName(use.catalogue, acquired));
    }
  }
}
