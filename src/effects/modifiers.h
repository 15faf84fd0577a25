#pragma once

#include <array>
#include <cstdint>

#include "catalogue/elements.h"
#include "effects/skill_use.h"

// Counts of each element named in a token string.
using ElementTally = std::array<int32_t, kElementCount>;
ElementTally elementTally(const char* tokens);

// The damage modifiers keyed by a skill's special; each changes only the
// active slot's damageAmount (Rain also whitens the user's panels).
void Rain(const SkillUse& use);
void Amplify(const SkillUse& use);
void Death(const SkillUse& use);
void Chain(const SkillUse& use);
void Eruption(const SkillUse& use);
