#pragma once

#include "effects/skill_use.h"

// Converts panels of the user's next column into the elements of alchemy.
void Alchemy(const SkillUse& use);
