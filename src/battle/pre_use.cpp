#include "battle/pre_use.h"

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "catalogue/text.h"
#include "combatants/damage.h"
#include "combatants/panel_grid.h"

// Tax: for every chosen action whose first cost holds the taxed element, the
// holder gains option1 hit points and the holder's opponent loses them.
static void collectTax(Match& match, int holder, const SkillDef& taxSkill) {
  Combatant& owner = match.fighters[holder];
  Combatant& opponent = opponentOf(match, holder);
  const int32_t amount = taxSkill.option[0];
  for (Combatant& chooser : match.fighters) {
    if (chooser.activeSlot == -1) continue;
    for (int e = 0; e < kElementCount; ++e) {
      if (!sameText(ElementNames[e], taxSkill.option_element)) continue;
      if (!firstCostContains(match.catalogue, activeSkillSlot(chooser), e)) continue;
      logPrint(match.log, jp::kTaxGainLine.sjis, owner.name, amount);
      owner.hp = addClamped(owner.hp, amount);
      logPrint(match.log, jp::kTaxLossLine.sjis, opponent.name, amount);
      opponent.hp = addClamped(opponent.hp, -static_cast<int64_t>(amount));
    }
  }
}

void runPitfallAndTax(Match& match, int holder) {
  Combatant& owner = match.fighters[holder];
  Combatant& opponent = opponentOf(match, holder);
  // Triggers change hit points and the opponent's panels, never this list.
  for (const SkillSlot& slot : owner.slots) {
    if (slot.kept != 1) continue;
    const SkillDef& skill = match.catalogue.SkillTable[slot.skill];
    if (sameText(skill.special, jp::kPitfallKey.sjis) && opponent.activeSlot != -1) {
      logPrint(match.log, jp::kPitfallLine.sjis, opponent.name);
      whitenUsedPanels(match.catalogue, opponent, match.turn);
    }
    if (sameText(skill.special, jp::kTaxKey.sjis)) collectTax(match, holder, skill);
  }
}

void settleHitPoints(Match& match) {
  for (Combatant& fighter : match.fighters) {
    if (fighter.hp <= 0) fighter.defeated = true;
    if (fighter.hp > fighter.maxHp) fighter.hp = fighter.maxHp;
  }
}

void checkReflection(Match& match, int user) {
  Combatant& self = match.fighters[user];
  Combatant& opponent = opponentOf(match, user);
  if (self.activeSlot == -1 || opponent.mirrors < 1) return;
  if (match.catalogue.SkillTable[activeSkillSlot(self).skill].breflect != 1) return;
  --opponent.mirrors;
  self.reflected = true;
  logPrint(match.log, jp::kReflectionLine.sjis, opponent.name);
}

void announceUse(Match& match, int user) {
  Combatant& self = match.fighters[user];
  logPrint(match.log, jp::kUseLine.sjis, self.name,
           match.catalogue.SkillTable[activeSkillSlot(self).skill].name);
}
