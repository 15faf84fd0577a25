/*
 * Checks that activeSkillSlot hands out a reference into the combatant's own slot list and throws
 * std::out_of_range when activeSlot is no index of it.
 */
#include "combatants/combatant.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "combatants/combatants_support.h"

namespace {

TEST(ActiveSkillSlot, GivesTheSlotItselfInsideTheList) {
  Combatant fighter;
  fighter.slots = {combatants_test::slotOf(4), combatants_test::slotOf(5)};
  fighter.activeSlot = 1;
  activeSkillSlot(fighter).damageAmount = 12;
  EXPECT_EQ(fighter.slots[1].damageAmount, 12);
  EXPECT_EQ(activeSkillSlot(fighter).skill, 5);
}

TEST(ActiveSkillSlot, ThrowsOutsideTheList) {
  Combatant fighter;
  fighter.slots = {combatants_test::slotOf(4), combatants_test::slotOf(5)};
  // 2 equals the size of the list, so a bound that lets the size itself through fails here.
  for (int32_t outside : {-1, 2, 3, INT_MIN, INT_MAX}) {
    fighter.activeSlot = outside;
    EXPECT_THROW(activeSkillSlot(fighter), std::out_of_range) << outside;
  }
  fighter.slots.clear();
  fighter.activeSlot = 0;
  EXPECT_THROW(activeSkillSlot(fighter), std::out_of_range);
}

}  // namespace
