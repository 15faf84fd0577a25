#include "catalogue/cost_compiler.h"

#include <cstring>

#include "catalogue/elements.h"
#include "catalogue/name_measures.h"
#include "catalogue/skill_texts.h"

// Only the first cost counts, whichever alternative paid for a use; its
// first level codes, as many as the skill's level.
static uint32_t firstCostElementsOf(const SkillDef& skill) {
  uint32_t elements = 0;
  for (int32_t i = 0; i < skill.level && i < kTextSize; ++i) {
    if (isElement(skill.costCodes[0][i])) elements |= 1u << skill.costCodes[0][i];
  }
  return elements;
}

void compileCosts(Catalogue& catalogue) {
  for (int i = 0; i < catalogue.skillCount; ++i) {
    SkillDef& skill = catalogue.SkillTable[i];
    for (int k = 0; k < kCostStrings; ++k) {
      const char* cost = skill.cost[k];
      const size_t length = std::strlen(cost);
      // The last byte of an odd-length string pairs with the NUL and names nothing.
      for (size_t p = 0; p < length; p += 2) {
        const int code = elementCode(cost + p);
        if (code >= 0) skill.costCodes[k][p / 2] = code;
      }
    }
    catalogue.firstCostElements[i] = firstCostElementsOf(skill);
  }
  measureNames(catalogue);
  compileSkillTexts(catalogue);
}
