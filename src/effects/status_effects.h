#pragma once

#include "battle/match.h"

// The buff keys, acting on the user.
void BuffStep(Match& match, int user);

// The debuff keys, acting on the target.
void DebuffStep(Match& match, int user);
