#include "battle/pre_use.h"

#include <array>

#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "combatants/damage.h"
#include "combatants/panel_grid.h"

// The elements of the first cost of each side's chosen action, by side.
using ChosenCosts = std::array<uint32_t, 2>;

// Tax: for every chosen action whose first cost holds the taxed element, the
// holder gains option1 hit points and the holder's opponent loses them.
static void collectTax(Match& match, int holder, const SkillSlot& tax, const ChosenCosts& costs) {
  Combatant& owner = match.fighters[holder];
  Combatant& opponent = opponentOf(match, holder);
  const int32_t amount = match.catalogue.SkillTable[tax.skill].option[0];
  for (const uint32_t cost : costs) {
    if (((cost >> tax.taxedElement) & 1u) == 0) continue;
    logPrint<jp::kTaxGainLine>(match.log, nameOf(owner), amount);
    owner.hp = addClamped(owner.hp, amount);
    logPrint<jp::kTaxLossLine>(match.log, nameOf(opponent), amount);
    opponent.hp = addClamped(opponent.hp, -static_cast<int64_t>(amount));
  }
}

// The maintained triggers of holder that fires names, in list order. They
// change hit points and the opponent's panels, never this list nor the
// chosen actions, so its positions and what can fire hold for the whole
// walk; what fires a slot's trigger was read from its skill when it was
// made. Out of line: most cycles fire nothing and never come here.
[[gnu::noinline]] static void fireTriggers(Match& match, int holder, uint32_t fires,
                                           ChosenCosts costs) {
  Combatant& owner = match.fighters[holder];
  Combatant& opponent = opponentOf(match, holder);
  for (const int32_t entry : owner.keptTriggers) {
    const uint32_t firedBy = static_cast<uint32_t>(entry) & kTriggerFiresMask & fires;
    if (firedBy == 0) continue;
    if (firedBy == kPitfallFires) {
      logPrint<jp::kPitfallLine>(match.log, nameOf(opponent));
      whitenUsedPanels(match.catalogue, opponent, match.turn);
    } else {
      collectTax(match, holder, owner.slots[static_cast<size_t>(entry >> kTriggerShift)], costs);
    }
  }
}

void firePitfallsAndTaxes(Match& match, int holder) {
  Combatant& owner = match.fighters[holder];
  if (owner.keptTriggers.empty()) return;
  // The chosen actions stay as they are while the triggers fire.
  ChosenCosts costs = {};
  const uint32_t taxed = owner.keptTaxedElements;
  if (taxed != 0) {
    for (size_t side = 0; side < costs.size(); ++side) {
      Combatant& chooser = match.fighters[side];
      if (chooser.activeSlot != -1) {
        costs[side] = firstCostElements(match.catalogue, activeSkillSlot(chooser));
      }
    }
  }
  // Nothing fires without a pitfall under a chosen action or a tax on an
  // element of a chosen cost: the walk is skipped.
  const bool pitfallFires = owner.keptPitfalls > 0 && opponentOf(match, holder).activeSlot != -1;
  const uint32_t fires = (pitfallFires ? kPitfallFires : 0) | (taxed & (costs[0] | costs[1]));
  if (fires != 0) fireTriggers(match, holder, fires, costs);
}

void reflectIfReflectable(Match& match, int user) {
  Combatant& self = match.fighters[user];
  Combatant& opponent = opponentOf(match, user);
  if (self.activeSlot == -1 || opponent.mirrors < 1) return;
  if (match.catalogue.SkillTable[activeSkillSlot(self).skill].breflect != 1) return;
  --opponent.mirrors;
  self.reflected = true;
  logPrint<jp::kReflectionLine>(match.log, nameOf(opponent));
}
