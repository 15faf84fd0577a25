// The program's start-up on the catalogue and nothing more: the XML library,
// setSkillDefaults, loadSkills and compileCosts on Skills.xml in the current
// folder. Timed against bench-baseline it shows what the catalogue reader adds
// to the bare XML parse; timed against skill-battle, what the match adds.

#include <cstdio>
#include <memory>
#include <string>

#include "bench_catalogue.h"
#include "catalogue/xml_library.h"

int main() {
  const XmlLibrary xml;
  if (!xml.started()) {
    std::fprintf(stderr, "%s\n", xml.error().c_str());
    return 1;
  }
  std::string error;
  const std::unique_ptr<Catalogue> catalogue = loadBenchCatalogue("Skills.xml", error);
  if (!catalogue) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return catalogue->skillCount > 0 ? 0 : 1;
}
