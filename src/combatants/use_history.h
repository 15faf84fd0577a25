#pragma once

#include <cstdint>

#include "catalogue/limits.h"

// Uses that resolved, by combatant index, catalogue index and turn column.
struct UseHistory {
  int32_t counts[2][kMaxSkills][kColumns];
};

void clearUseHistory(UseHistory& history);
