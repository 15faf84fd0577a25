#include "battle/turn_start.h"

#include "catalogue/saturating.h"

void startTurn(Combatant& combatant) {
  combatant.actionsLeft = combatant.moves;
  combatant.poisonDamage = 0;
  combatant.firstChoosable = 0;
  // A maintained slot keeps the use count of the turn it was last used in,
  // and costs one action right for every turn it stays maintained.
  for (SkillSlot& slot : combatant.slots) {
    if (slot.kept == 0) {
      slot.usedThisTurn = 0;
    } else if (slot.kept == 1) {
      combatant.actionsLeft = addClamped(combatant.actionsLeft, -1);
    }
  }
  combatant.actionsLeft =
      addClamped(combatant.actionsLeft, -static_cast<int64_t>(combatant.actionDebt));
  combatant.actionDebt = 0;
}
