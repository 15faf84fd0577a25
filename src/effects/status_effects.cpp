#include "effects/status_effects.h"

#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "combatants/skill_list.h"

void BuffStep(const SkillUse& use) {
  Combatant& self = use.user;
  const int count = activeCompiledOf(use).buffKeyCount;
  const CompiledLists& lists = activeListsOf(use);
  for (int k = 0; k < count; ++k) {
    switch (lists.buffKeys[static_cast<size_t>(k)]) {
      case BuffKey::Haste:
        self.moves = addClamped(self.moves, 1);
        logPrint<jp::kHastedLine>(use.log, nameOf(self));
        break;
      case BuffKey::FullRecovery:
        self.hp = self.maxHp;  // defeated stays as it is
        logPrint<jp::kFullyRecoveredLine>(use.log, nameOf(self));
        break;
      case BuffKey::Mirror:
        self.mirrors = addClamped(self.mirrors, 1);
        break;
      case BuffKey::Rumor:
        self.rumors = addClamped(self.rumors, 1);
        break;
    }
  }
}

void DebuffStep(const SkillUse& use) {
  Combatant& target = use.target;
  // Reversals are counted and done when the order is next read: a run of
  // them reverses the list once or not at all. Only releasing, poisoning and
  // the end of the step look at the order. A reversal or a release (even of
  // the user's own list, when reflected) moves the active slot along with
  // its slot, so its skill, and the keys read here, stay the same
  // throughout the step.
  bool reversalOwed = false;
  const auto settleReversals = [&] {
    if (reversalOwed) reverseSlots(target);
    reversalOwed = false;
  };
  const int count = activeCompiledOf(use).debuffKeyCount;
  const CompiledLists& lists = activeListsOf(use);
  for (int k = 0; k < count; ++k) {
    switch (lists.debuffKeys[static_cast<size_t>(k)]) {
      case DebuffKey::Confuse:
        target.actionDebt = addClamped(target.actionDebt, 1);
        logPrint<jp::kConfusedLine>(use.log, nameOf(target));
        break;
      case DebuffKey::Dispel:
        settleReversals();
        if (releaseFirstKept(target)) {
          logPrint<jp::kDispelledLine>(use.log);
        } else {
          logPrint<jp::kNothingKeptLine>(use.log);
        }
        break;
      case DebuffKey::Disrupt:
        reversalOwed = !reversalOwed;
        logPrint<jp::kDisruptedLine>(use.log, nameOf(target));
        break;
      case DebuffKey::Envenom: {
        settleReversals();
        if (target.slots.empty()) break;
        SkillSlot& first = target.slots.front();
        first.poison = addClamped(first.poison, 1);
        logPrint<jp::kEnvenomedLine>(use.log, nameOf(target),
                                     skillName(use.catalogue, first.skill));
        break;
      }
    }
  }
  settleReversals();
}
