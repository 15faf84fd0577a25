#pragma once

#include "battle/match_state.h"
#include "effects/skill_use.h"

// The two passes of one speed level. The modifier pass announces each use and
// works out its amounts; the effect pass then applies them and finishes each
// use, side 0 first.
void ModifierPass(Match& match, int speedLevel);
void EffectPass(Match& match, int speedLevel);

// The highest speed level at or below from at which a side's chosen skill
// resolves as the sides stand now, or kNoSpeedLevel. A skill whose speed is
// no speed level (above the first, below the last, between two) resolves at
// none. Inline: the level walk asks it once a level.
inline int nextSpeedLevel(Match& match, int from) {
  int next = kNoSpeedLevel;
  for (Combatant& fighter : match.fighters) {
    if (fighter.activeSlot == -1) continue;
    // kNoSpeedLevel for a speed that is no level, which is never above next.
    const int speed = match.catalogue.compiled[activeSkillSlot(fighter).skill].speedLevel;
    if (speed <= from && speed > next) next = speed;
  }
  return next;
}

// The use side user is resolving: its target is the opponent, or the user
// itself when its action was reflected.
SkillUse useOf(Match& match, int user);
