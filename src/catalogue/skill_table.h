#pragma once

#include <cstdint>

#include "catalogue/limits.h"

// One skill of the catalogue. The field names are those of the elements of
// Skills.xml. Texts are NUL-terminated Shift_JIS bytes.
struct SkillDef {
  int32_t level;                       // cost panels needed: 0, 1 or 2
  char shortname[kTextSize];           // the skill's code, one double-byte character
  char name[kTextSize];                // shown in the log
  char cost[kCostStrings][kTextSize];  // two alternative costs, token strings
  int32_t costCodes[kCostStrings][kTextSize];
  int32_t speed;                         // speed level at which it resolves
  int32_t maxuse;                        // uses per turn
  uint8_t breflect;                      // 1: a mirror can turn it back
  int32_t limited;                       // total uses; 0 or less: no limit
  int32_t keep;                          // 1: maintained after use
  int32_t protection[kProtectionFlags];  // by element: resists while maintained
  int32_t cure;
  int32_t damage;
  char buff[kTextSize];
  char debuff[kTextSize];
  char special[kTextSize];
  int32_t option[kOptions];  // option1 .. option5
  char getskill[kTextSize];
  char alchemy[kTextSize];
  char option_element[kTextSize];
  int32_t prevent;  // percent of damage let through while maintained
};
