#pragma once

#include "battle/match_state.h"

// Fires the pitfall and tax triggers of the maintained slots of fighter
// holder against the actions chosen in this selection cycle.
void runPitfallAndTax(Match& match, int holder);

// Marks sides at 0 hit points or below as defeated, then caps hit points.
void settleHitPoints(Match& match);

// Turns fighter user's action back on itself when the opponent holds a
// mirror and the chosen skill can be reflected.
void checkReflection(Match& match, int user);

// Writes the use line of fighter user's chosen skill.
void announceUse(Match& match, int user);
