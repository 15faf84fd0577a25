/*
 * Subtracts a turn's poison from hit points and logs the damage.
 */
#include "battle/bookkeeping.h"

void applyPoison(BattleLog& log, Combatant& combatant) {
  const int32_t damage = combatant.poisonDamage;
  if (damage <= 0) return;
  combatant.hp = addClamped(combatant.hp, -static_cast<int64_t>(damage));
  // Zero already counts: 5 hit points less 5 poison is defeat.
  if (combatant.hp <= 0) combatant.defeated = true;
  logPrint<jp::kPoisonLine>(log, nameOf(combatant), damage);
}
