#pragma once

#include "battle/match_state.h"

// Closes a resolved use: maintains the skill if it says so, counts the use,
// consumes a limited use and clears the choice.
void finishAction(Match& match, int user);

// Takes the poison collected during the turn from the combatant's hit points.
void applyPoison(BattleLog& log, Combatant& combatant);
