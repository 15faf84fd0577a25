#pragma once

#include "effects/skill_use.h"

// Gives the user the skills named in the skill's getskill text.
void SkillAcquisition(const SkillUse& use);
