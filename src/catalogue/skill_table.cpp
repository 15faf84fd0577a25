#include "catalogue/skill_table.h"

#include <cstring>

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"

SkillDef SkillTable[kMaxSkills];
int32_t skillCount = 0;
char ShortnameIndex[kShortnameIndexSize];

void setSkillDefaults() {
  const jp::Text* names[kElementCount] = {&jp::kSwordName, &jp::kFireName, &jp::kWaterName,
                                          &jp::kEarthName, &jp::kWindName, &jp::kWhiteName};
  for (int e = 0; e < kElementCount; ++e) {
    std::memcpy(ElementNames[e], names[e]->sjis, 3);
  }
  ShortnameIndex[0] = '\0';
  // A fresh program starts with all-zero records; clearing them here as well
  // lets a process load a catalogue more than once (tests, benchmarks).
  for (SkillDef& record : SkillTable) {
    std::memset(&record, 0, sizeof record);
    record.maxuse = 1;
    record.keep = 0;
    record.prevent = 100;
  }
  skillCount = 0;
}
