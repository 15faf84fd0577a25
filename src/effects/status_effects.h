#pragma once

#include "effects/skill_use.h"

// The buff keys, acting on the user.
void BuffStep(const SkillUse& use);

// The debuff keys, acting on the target.
void DebuffStep(const SkillUse& use);
