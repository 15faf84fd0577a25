#include "battle/turn_start.h"

#include "catalogue/saturating.h"

void startTurn(Combatant& combatant) {
  combatant.poisonDamage = 0;
  combatant.firstChoosable = 0;
  // A maintained slot keeps the use count of the turn it was last used in,
  // and costs one action right for every turn it stays maintained.
  int64_t maintained = 0;
  for (SkillSlot& slot : combatant.slots) {
    slot.usedThisTurn = slot.kept == 0 ? 0 : slot.usedThisTurn;
    maintained += slot.kept == 1 ? 1 : 0;
  }
  // The rights only fall here, so one clamp is the clamp of every step.
  combatant.actionsLeft = addClamped(combatant.moves, -maintained);
  combatant.actionsLeft =
      addClamped(combatant.actionsLeft, -static_cast<int64_t>(combatant.actionDebt));
  combatant.actionDebt = 0;
}
