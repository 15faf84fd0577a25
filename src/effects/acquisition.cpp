#include "effects/acquisition.h"

#include "catalogue/japanese_text.h"
#include "combatants/skill_list.h"

void SkillAcquisition(const SkillUse& use) {
  // A slot acquired in front moves the active slot with its slot, so the
  // skills read through it stay those of the same record.
  const int count = activeCompiledOf(use).acquiredCount;
  const CompiledLists& lists = activeListsOf(use);
  for (int k = 0; k < count; ++k) {
    const int32_t skill = lists.acquired[static_cast<size_t>(k)];
    if (acquireSkillAt(use.catalogue, use.user, skill)) {
      logPrint<jp::kAcquiredLine>(use.log, nameOf(use.user), skillName(use.catalogue, skill));
    }
  }
}
