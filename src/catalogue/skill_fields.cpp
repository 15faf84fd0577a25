#include "catalogue/skill_fields.h"

#include "catalogue/text.h"

int32_t skillFieldCode(const char* name) {
  for (int32_t i = 0; i < kSkillFieldCount; ++i) {
    if (sameText(name, kSkillFields[i].name)) return i + 1;
  }
  return kNoFieldCode;
}
