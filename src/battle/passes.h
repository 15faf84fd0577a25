#pragma once

#include "battle/match.h"
#include "effects/skill_use.h"

// The two passes of one speed level. The modifier pass announces each use and
// works out its amounts; the effect pass then applies them and finishes each
// use, side 0 first.
void ModifierPass(Match& match, int speedLevel);
void EffectPass(Match& match, int speedLevel);

// The use side user is resolving: its target is the opponent, or the user
// itself when its action was reflected.
SkillUse useOf(Match& match, int user);
