// The program's start-up on the catalogue and nothing more: the XML library,
// setSkillDefaults, loadSkills and compileCosts on Skills.xml in the current
// folder. Timed against bench-baseline it shows what the catalogue reader adds
// to the bare XML parse; timed against skill-battle, what the match adds.

#include <cstdio>
#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "catalogue/xml_library.h"

int main() {
  const XmlLibrary xml;
  if (!xml.started()) {
    std::fprintf(stderr, "%s\n", xml.error().c_str());
    return 1;
  }
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  std::string error;
  if (!loadSkills("Skills.xml", *catalogue, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  compileCosts(*catalogue);
  return catalogue->skillCount > 0 ? 0 : 1;
}
