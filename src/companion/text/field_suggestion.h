#pragma once

#include <string>
#include <string_view>

// The "did you mean" of an element that is no field of Skills.xml.

// The fewest single-byte insertions, deletions and substitutions that turn
// a into b.
size_t editDistance(std::string_view a, std::string_view b);

// The field name of kSkillFields (or "skill") nearest to name, when it is
// near enough to be what was meant: at most kMaxSuggestionDistance edits,
// and fewer edits than the name has bytes. Empty when none is.
std::string nearestFieldName(std::string_view name);

inline constexpr size_t kMaxSuggestionDistance = 2;
