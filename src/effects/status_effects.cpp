#include "effects/status_effects.h"

#include <algorithm>
#include <cstring>

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "combatants/skill_list.h"

// Keys are single double-byte characters, compared as two raw bytes at even
// offsets: the second byte of the rumor key is the ASCII backslash code.
static bool keyAt(const char* text, size_t p, const jp::Text& key) {
  return sameToken(text + p, key.sjis);
}

void BuffStep(const SkillUse& use) {
  Combatant& self = use.user;
  const char* buff = activeSkillOf(use).buff;
  const size_t length = std::strlen(buff);
  for (size_t p = 0; p < length; p += 2) {
    if (keyAt(buff, p, jp::kHasteKey)) {
      self.moves = addClamped(self.moves, 1);
      logPrint<jp::kHastedLine>(use.log, nameOf(self));
    } else if (keyAt(buff, p, jp::kFullRecoveryKey)) {
      self.hp = self.maxHp;  // defeated stays as it is
      logPrint<jp::kFullyRecoveredLine>(use.log, nameOf(self));
    } else if (keyAt(buff, p, jp::kMirrorKey)) {
      self.mirrors = addClamped(self.mirrors, 1);
    } else if (keyAt(buff, p, jp::kRumorKey)) {
      self.rumors = addClamped(self.rumors, 1);
    }
  }
}

void DebuffStep(const SkillUse& use) {
  Combatant& target = use.target;
  // Reversals are counted and done when the order is next read: a run of
  // them reverses the list once or not at all. Only releasing, poisoning and
  // the end of the step look at the order. The text is read through the
  // active slot, which a reversal or a release (even of the user's own list,
  // when reflected) moves along with its slot: it is the same record
  // throughout the step, and so is its length.
  bool reversalOwed = false;
  const auto settleReversals = [&] {
    if (reversalOwed) reverseSlots(target);
    reversalOwed = false;
  };
  const size_t length = std::strlen(activeSkillOf(use).debuff);
  for (size_t p = 0; p < length; p += 2) {
    const char* debuff = activeSkillOf(use).debuff;
    if (keyAt(debuff, p, jp::kDispelKey) || keyAt(debuff, p, jp::kEnvenomKey)) settleReversals();
    if (keyAt(debuff, p, jp::kConfuseKey)) {
      target.actionDebt = addClamped(target.actionDebt, 1);
      logPrint<jp::kConfusedLine>(use.log, nameOf(target));
    } else if (keyAt(debuff, p, jp::kDispelKey)) {
      if (releaseFirstKept(target)) {
        logPrint<jp::kDispelledLine>(use.log);
      } else {
        logPrint<jp::kNothingKeptLine>(use.log);
      }
    } else if (keyAt(debuff, p, jp::kDisruptKey)) {
      reversalOwed = !reversalOwed;
      logPrint<jp::kDisruptedLine>(use.log, nameOf(target));
    } else if (keyAt(debuff, p, jp::kEnvenomKey)) {
      if (target.slots.empty()) continue;
      SkillSlot& first = target.slots.front();
      first.poison = addClamped(first.poison, 1);
      logPrint<jp::kEnvenomedLine>(use.log, nameOf(target), skillName(use.catalogue, first.skill));
    }
  }
  settleReversals();
}
