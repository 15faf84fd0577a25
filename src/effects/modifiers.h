#pragma once

#include "effects/skill_use.h"

// The damage modifiers keyed by a skill's special; each changes only the
// active slot's damageAmount (Rain also whitens the user's panels).
void Rain(const SkillUse& use);
void Amplify(const SkillUse& use);
void Death(const SkillUse& use);
void Chain(const SkillUse& use);
void Eruption(const SkillUse& use);
