#pragma once

#include <cstdint>

#include "catalogue/limits.h"
#include "catalogue/skill_table.h"
#include "catalogue/text.h"

// The skills of one run: filled by the reader, then only read. Every match
// played on it takes it as const Catalogue&, so any number of matches, on
// any number of threads, can share one; two catalogues can live side by side.
// It is large (about 200 KB): keep it on the heap.
struct Catalogue {
  SkillDef SkillTable[kMaxSkills];
  int32_t skillCount;

  // Every shortname text the reader met, appended in file order. Skill j's
  // shortname is meant to lie at bytes 2j and 2j + 1.
  char ShortnameIndex[kShortnameIndexSize];

  // The measure of each record's name, made by compileCosts once the
  // reader is done, so that the log writes names without measuring them.
  TextMeasure nameMeasures[kMaxSkills];

  // The elements among the first level codes of each record's first cost,
  // as a set of bits (bit e for element e), made by compileCosts.
  uint32_t firstCostElements[kMaxSkills];

  // What each record's texts tell a use, made by compileCosts.
  CompiledSkill compiled[kMaxSkills];
  CompiledLists compiledLists[kMaxSkills];
};

// The name of record skill, with its measure, for the log.
inline MeasuredText skillName(const Catalogue& catalogue, int32_t skill) {
  return MeasuredText{catalogue.SkillTable[skill].name, catalogue.nameMeasures[skill]};
}

// Empties the ShortnameIndex and gives every record its start values
// (maxuse 1, prevent 100, everything else zero). The reader fills a
// catalogue that starts so.
void setSkillDefaults(Catalogue& catalogue);
