#pragma once

#include "battle/match.h"

// Whitens one panel of the target's next column and adds its bonus.
void Naturalisation(Match& match, int user);

// Heals the user by the use's cure amount, up to its maximum.
void Cure(Match& match, int user);

// Cancels the damage when the target's maintained skills protect against an
// element of the skill's first cost.
void ResistanceTest(Match& match, int user);

// Deals what is left of the damage to the target.
void Damage(Match& match, int user);
