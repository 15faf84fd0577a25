#pragma once

#include <cstdint>

#include "catalogue/limits.h"

// The turn columns in which each side's uses of each catalogue skill
// resolved, by combatant index and catalogue index: bit c for column c.
struct UseHistory {
  uint64_t columns[2][kMaxSkills];
};
static_assert(kColumns <= 64, "a column's bit must fit the word");

inline void recordUse(UseHistory& history, int side, int skill, int column) {
  history.columns[side][skill] |= uint64_t{1} << column;
}

// True when either side used the catalogue skill of that index in the column;
// a column outside the grid holds no use.
inline bool usedByEither(const UseHistory& history, int skill, int column) {
  if (column < 0 || column >= kColumns) return false;
  return (((history.columns[0][skill] | history.columns[1][skill]) >> column) & 1u) != 0;
}
