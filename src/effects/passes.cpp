/*
 * Resolves the chosen skills of one speed level in two passes that share the amounts in each
 * active slot. ModifierPass fills them from the catalogue and lets the skill's special change
 * them. EffectPass then spends them and runs the steps whose catalogue texts are not empty, so it
 * has to come second.
 */
#include "effects/passes.h"

#include "battle/bookkeeping.h"
#include "battle/pre_use.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_table.h"
#include "catalogue/text.h"
#include "effects/acquisition.h"
#include "effects/hit_points.h"
#include "effects/modifiers.h"
#include "effects/status_effects.h"

Combatant& targetOf(Match& match, int user) {
  return match.fighters[user].reflected ? match.fighters[user] : opponentOf(match, user);
}

// A fighter takes part in a pass when its chosen skill has this speed.
static bool resolvesAt(Combatant& fighter, int speedLevel) {
  // The -1 test comes first, so no slot is looked up for a fighter without a chosen skill.
  return fighter.activeSlot != -1 && SkillTable[activeSkillSlot(fighter).skill].speed == speedLevel;
}

static bool specialIs(const SkillDef& skill, const jp::Text& key) {
  return sameText(skill.special, key.sjis);
}

// Both fighters' amounts are set before either use takes effect, so Death for fighter 1 measures
// its target before fighter 0's effects of this level.
void ModifierPass(Match& match, int speedLevel) {
  for (int user = 0; user < 2; ++user) {
    Combatant& self = match.fighters[user];
    if (!resolvesAt(self, speedLevel)) continue;
    announceUse(match, user);
    SkillSlot& slot = activeSkillSlot(self);
    const SkillDef& skill = SkillTable[slot.skill];
    // Assigned rather than added, so amounts left by an earlier use of the slot don't carry over
    // into the modifiers.
    slot.cureAmount = skill.cure;
    slot.damageAmount = skill.damage;
    if (specialIs(skill, jp::kRainKey)) Rain(match, user);
    if (specialIs(skill, jp::kAmplifyKey)) Amplify(match, user);
    if (specialIs(skill, jp::kDeathKey)) Death(match, user);
    if (specialIs(skill, jp::kChainKey)) Chain(match, user);
    if (specialIs(skill, jp::kEruptionKey)) Eruption(match, user);
  }
}

void EffectPass(Match& match, int speedLevel) {
  for (int user = 0; user < 2; ++user) {
    Combatant& self = match.fighters[user];
    if (!resolvesAt(self, speedLevel)) continue;
    logPrint(match.log, jp::kRemainingRightsLine.sjis, self.actionsLeft);
    match.anyActed = true;
    // Each step reads the skill through the active slot as it stands then.
    if (specialIs(SkillTable[activeSkillSlot(self).skill], jp::kNaturalisationKey)) {
      Naturalisation(match, user);
    }
    if (activeSkillSlot(self).cureAmount != 0) Cure(match, user);
    // Tested only now because Naturalisation may have raised the amount from 0.
    if (activeSkillSlot(self).damageAmount != 0) {
      ResistanceTest(match, user);
      Damage(match, user);
    }
    if (SkillTable[activeSkillSlot(self).skill].buff[0] != '\0') BuffStep(match, user);
    if (SkillTable[activeSkillSlot(self).skill].debuff[0] != '\0') DebuffStep(match, user);
    if (SkillTable[activeSkillSlot(self).skill].getskill[0] != '\0') SkillAcquisition(match, user);
    if (SkillTable[activeSkillSlot(self).skill].alchemy[0] != '\0') Alchemy(match, user);
    // Comes last because it resets activeSlot to -1, and every step above reads the skill through
    // that slot.
    finishAction(match, user);
  }
}
