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
  // The element names differ from one another, so at most one is taxed.
  int taxed = -1;
  for (int e = 0; e < kElementCount && taxed < 0; ++e) {
    if (sameText(ElementNames[e], taxSkill.option_element)) taxed = e;
  }
  if (taxed < 0) return;
  for (Combatant& chooser : match.fighters) {
    if (chooser.activeSlot == -1) continue;
    if (!firstCostContains(match.catalogue, activeSkillSlot(chooser), taxed)) continue;
    logPrint(match.log, jp::kTaxGainLine.sjis, owner.name, amount);
    owner.hp = addClamped(owner.hp, amount);
    logPrint(match.log, jp::kTaxLossLine.sjis, opponent.name, amount);
    opponent.hp = addClamped(opponent.hp, -static_cast<int64_t>(amount));
  }
}

void runPitfallAndTax(Match& match, int holder) {
  Combatant& owner = match.fighters[holder];
  Combatant& opponent = opponentOf(match, holder);
  if (owner.keptTriggers == 0) return;
  // Triggers change hit points and the opponent's panels, never this list.
  // They fire in list order; a slot's trigger was read from its skill when
  // the slot was made.
  for (const SkillSlot& slot : owner.slots) {
    if (slot.kept != 1 || slot.trigger == Trigger::None) continue;
    if (slot.trigger == Trigger::Pitfall) {
      if (opponent.activeSlot == -1) continue;
      logPrint(match.log, jp::kPitfallLine.sjis, opponent.name);
      whitenUsedPanels(match.catalogue, opponent, match.turn);
    } else {
      collectTax(match, holder, match.catalogue.SkillTable[slot.skill]);
    }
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
