#include "catalogue/cost_compiler.h"

#include <cstring>

#include "catalogue/elements.h"
#include "catalogue/name_measures.h"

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
  }
  measureNames(catalogue);
}
