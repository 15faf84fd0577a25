#include "battle/passes.h"

#include "battle/bookkeeping.h"
#include "battle/pre_use.h"
#include "catalogue/japanese_text.h"
#include "catalogue/text.h"
#include "effects/acquisition.h"
#include "effects/alchemy.h"
#include "effects/hit_points.h"
#include "effects/modifiers.h"
#include "effects/naturalisation.h"
#include "effects/status_effects.h"

SkillUse useOf(Match& match, int user) {
  Combatant& self = match.fighters[user];
  Combatant& target = self.reflected ? self : opponentOf(match, user);
  return SkillUse{match.catalogue, self, target, match.log, match.history, match.turn};
}

// A fighter takes part in a pass when its chosen skill has this speed.
static bool resolvesAt(const Catalogue& catalogue, Combatant& fighter, int speedLevel) {
  return fighter.activeSlot != -1 &&
         catalogue.SkillTable[activeSkillSlot(fighter).skill].speed == speedLevel;
}

static bool isSpeedLevel(int speed) {
  return speed >= kLastSpeedLevel && speed <= kFirstSpeedLevel &&
         (speed - kLastSpeedLevel) % kSpeedStep == 0;
}

int nextSpeedLevel(Match& match, int from) {
  int next = kNoSpeedLevel;
  for (Combatant& fighter : match.fighters) {
    if (fighter.activeSlot == -1) continue;
    const int speed = match.catalogue.SkillTable[activeSkillSlot(fighter).skill].speed;
    if (speed <= from && speed > next && isSpeedLevel(speed)) next = speed;
  }
  return next;
}

static bool specialIs(const SkillDef& skill, const jp::Text& key) {
  return sameText(skill.special, key.sjis);
}

void ModifierPass(Match& match, int speedLevel) {
  for (int user = 0; user < 2; ++user) {
    if (!resolvesAt(match.catalogue, match.fighters[user], speedLevel)) continue;
    announceUse(match, user);
    const SkillUse use = useOf(match, user);
    SkillSlot& slot = activeSlotOf(use);
    const SkillDef& skill = activeSkillOf(use);
    slot.cureAmount = skill.cure;
    slot.damageAmount = skill.damage;
    if (skill.special[0] == '\0') continue;  // most skills have no special
    if (specialIs(skill, jp::kRainKey)) Rain(use);
    if (specialIs(skill, jp::kAmplifyKey)) Amplify(use);
    if (specialIs(skill, jp::kDeathKey)) Death(use);
    if (specialIs(skill, jp::kChainKey)) Chain(use);
    if (specialIs(skill, jp::kEruptionKey)) Eruption(use);
  }
}

void EffectPass(Match& match, int speedLevel) {
  for (int user = 0; user < 2; ++user) {
    if (!resolvesAt(match.catalogue, match.fighters[user], speedLevel)) continue;
    const SkillUse use = useOf(match, user);
    logPrint<jp::kRemainingRightsLine>(match.log, use.user.actionsLeft);
    match.anyActed = true;
    // The effects keep the active slot on its skill, wherever they move it.
    SkillFigures& figures = match.figures[user][activeSlotOf(use).skill];
    // Each step reads the skill through the active slot as it stands then.
    if (specialIs(activeSkillOf(use), jp::kNaturalisationKey)) Naturalisation(use);
    if (activeSlotOf(use).cureAmount != 0) figures.cure += Cure(use);
    if (activeSlotOf(use).damageAmount != 0) {
      ResistanceTest(use);
      figures.damage += Damage(use);
    }
    if (activeSkillOf(use).buff[0] != '\0') BuffStep(use);
    if (activeSkillOf(use).debuff[0] != '\0') DebuffStep(use);
    if (activeSkillOf(use).getskill[0] != '\0') SkillAcquisition(use);
    if (activeSkillOf(use).alchemy[0] != '\0') Alchemy(use);
    finishAction(match, user);
  }
}
