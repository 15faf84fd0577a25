#pragma once

#include "effects/skill_use.h"

// Whitens one panel of the target's next column for each element the skill's
// option_element names, and adds option1 to the use's damage per panel.
void Naturalisation(const SkillUse& use);
