#pragma once

#include <cstdint>

#include "effects/skill_use.h"

// Heals the user by the use's cure amount, up to its maximum. Returns the
// hit points gained, the figure the cure line shows.
int32_t Cure(const SkillUse& use);

// Cancels the damage when the target's maintained skills protect against an
// element of the skill's first cost.
void ResistanceTest(const SkillUse& use);

// Deals what is left of the damage to the target. Returns the hit points the
// target lost (its hit points before less after; negative damage heals).
int64_t Damage(const SkillUse& use);
