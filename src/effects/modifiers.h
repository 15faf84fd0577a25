#pragma once

#include <array>
#include <cstdint>

#include "battle/match.h"

// Counts of each element named in a token string.
using ElementTally = std::array<int32_t, 6>;
ElementTally elementTally(const char* tokens);

// The damage modifiers keyed by a skill's special; each changes only the
// active slot's damageAmount (Rain also whitens the user's panels).
void Rain(Match& match, int user);
void Amplify(Match& match, int user);
void Death(Match& match, int user);
void Chain(Match& match, int user);
void Eruption(Match& match, int user);
