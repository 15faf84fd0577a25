/*
 * Sets every count a history holds back to zero.
 */
#include "combatants/use_history.h"

void clearUseHistory(UseHistory& history) {
  for (auto& bySkill : history.counts)
    for (auto& byColumn : bySkill)
      for (int32_t& count : byColumn) count = 0;
}
