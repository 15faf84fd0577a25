#include "battle/passes.h"

#include "battle/bookkeeping.h"
#include "battle/pre_use.h"
#include "catalogue/japanese_text.h"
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

void ModifierPass(Match& match, int speedLevel) {
  for (int user = 0; user < 2; ++user) {
    if (!resolvesAt(match.catalogue, match.fighters[user], speedLevel)) continue;
    announceUse(match, user);
    const SkillUse use = useOf(match, user);
    SkillSlot& slot = activeSlotOf(use);
    const SkillDef& skill = match.catalogue.SkillTable[slot.skill];
    slot.cureAmount = skill.cure;
    slot.damageAmount = skill.damage;
    switch (match.catalogue.compiled[slot.skill].special) {
      case SpecialKind::Rain:
        Rain(use);
        break;
      case SpecialKind::Amplify:
        Amplify(use);
        break;
      case SpecialKind::Death:
        Death(use);
        break;
      case SpecialKind::Chain:
        Chain(use);
        break;
      case SpecialKind::Eruption:
        Eruption(use);
        break;
      default:
        break;
    }
  }
}

void EffectPass(Match& match, int speedLevel) {
  for (int user = 0; user < 2; ++user) {
    if (!resolvesAt(match.catalogue, match.fighters[user], speedLevel)) continue;
    const SkillUse use = useOf(match, user);
    logPrint<jp::kRemainingRightsLine>(match.log, use.user.actionsLeft);
    match.anyActed = true;
    // The effects keep the active slot on its skill, wherever they move it,
    // so the skill is the same record for every step; each step finds the
    // slot afresh.
    const int32_t skill = activeSlotOf(use).skill;
    const uint8_t steps = match.catalogue.compiled[skill].steps;
    SkillFigures& figures = match.figures[user][skill];
    if ((steps & kNaturalisationStep) != 0) Naturalisation(use);
    if (activeSlotOf(use).cureAmount != 0) figures.cure += Cure(use);
    if (activeSlotOf(use).damageAmount != 0) {
      ResistanceTest(use);
      figures.damage += Damage(use);
    }
    // A text without a key or a known shortname does nothing.
    if ((steps & kBuffStep) != 0) BuffStep(use);
    if ((steps & kDebuffStep) != 0) DebuffStep(use);
    if ((steps & kAcquisitionStep) != 0) SkillAcquisition(use);
    if ((steps & kAlchemyStep) != 0) Alchemy(use);
    finishAction(match, user);
  }
}
