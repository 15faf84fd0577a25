// The program's start-up on the catalogue and nothing more: setSkillDefaults,
// loadSkills and compileCosts on Skills.xml in the current folder. Timed
// against bench-baseline it shows what the catalogue reader adds to the bare
// XML parse; timed against skill-battle, what the match adds.

#include <cstdio>
#include <string>

#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "catalogue/skill_table.h"

int main() {
  setSkillDefaults();
  std::string error;
  if (!loadSkills("Skills.xml", error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  compileCosts();
  return skillCount > 0 ? 0 : 1;
}
