#pragma once

#include "battle/match.h"

// Gives the user the skills named in the skill's getskill text.
void SkillAcquisition(Match& match, int user);

// Converts panels of the user's next column into the elements of alchemy.
void Alchemy(Match& match, int user);
