#include "battle/selection.h"

#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "combatants/panel_grid.h"
#include "combatants/skill_list.h"

// The cost alternative that the current panels pay for skill, or -1.
// A two-panel cost needs its first element in the previous turn's column
// and its second in the current one.
static int payingAlternative(const Combatant& combatant, const SkillDef& skill, int turn) {
  switch (skill.level) {
    case 0:
      return 0;
    case 1:
      return countPanels(combatant, skill.costCodes[0][0], turn) >= 1 ? 0 : -1;
    case 2:
      for (int k = 0; k < kCostStrings; ++k) {
        if (countPanels(combatant, skill.costCodes[k][0], turn - 1) >= 1 &&
            countPanels(combatant, skill.costCodes[k][1], turn) >= 1) {
          return k;
        }
      }
      return -1;
    default:
      return -1;
  }
}

// The last maintained slot behind slot i, or -1.
static int lastKeptBehind(const Combatant& combatant, int i) {
  const std::vector<int32_t>& kept = combatant.keptSlots;
  return !kept.empty() && kept.back() > i ? kept.back() : -1;
}

void chooseAction(const Catalogue& catalogue, BattleLog& log, Combatant& combatant, int32_t turn) {
  if (combatant.choosableTurn != turn) {
    combatant.choosableTurn = turn;
    combatant.firstChoosable = 0;
  }
  for (;;) {
    combatant.activeSlot = -1;
    int chosen = -1;
    int alternative = 0;
    // The alternative of a slot looked at and not chosen is 0.
    if (!combatant.slots.empty()) combatant.costAlternative = 0;
    // The scan goes on from the first slot that may still be choosable: the
    // one chosen last, or a slot before it that became choosable since.
    const size_t first = static_cast<size_t>(combatant.firstChoosable);
    for (size_t i = first; i < combatant.slots.size(); ++i) {
      const SkillSlot& slot = combatant.slots[i];
      if (slot.usedThisTurn >= slot.usesPerTurn || slot.kept == 1) continue;
      alternative = payingAlternative(combatant, catalogue.SkillTable[slot.skill], turn);
      if (alternative < 0) continue;
      chosen = static_cast<int>(i);
      break;
    }
    combatant.firstChoosable = chosen < 0 ? static_cast<int32_t>(combatant.slots.size()) : chosen;
    if (chosen < 0) return;

    combatant.activeSlot = chosen;
    combatant.costAlternative = alternative;
    SkillSlot& slot = combatant.slots[static_cast<size_t>(chosen)];
    if (combatant.actionsLeft > 0) {
      --combatant.actionsLeft;
      slot.usedThisTurn = addClamped(slot.usedThisTurn, 1);
      combatant.poisonDamage = addClamped(combatant.poisonDamage, slot.poison);
      return;
    }

    // Without rights left, a maintained slot behind the chosen one is released
    // to pay for it, and the scan begins again.
    const int released = lastKeptBehind(combatant, chosen);
    if (released < 0) {
      combatant.activeSlot = -1;
      return;
    }
    SkillSlot& freed = combatant.slots[static_cast<size_t>(released)];
    setKept(combatant, freed, 0);
    combatant.actionsLeft = addClamped(combatant.actionsLeft, 1);
    logPrint<jp::kNotEnoughRights>(log, skillName(catalogue, slot.skill));
    logPrint<jp::kReleasedForRights>(log, nameOf(combatant), skillName(catalogue, freed.skill));
  }
}
