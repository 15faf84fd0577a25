#pragma once

#include "battle/match.h"

// The two passes of one speed level. The modifier pass announces each use and
// works out its amounts; the effect pass then applies them, fighter 0 first.
void ModifierPass(Match& match, int speedLevel);
void EffectPass(Match& match, int speedLevel);

// The side a use of fighter user acts on: the opponent, or the user itself
// when its action was reflected.
Combatant& targetOf(Match& match, int user);
