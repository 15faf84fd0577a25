#include <cstdint>
#include <cstdio>
#include <ctime>

#include "battle/run_battle.h"
#include "catalogue/xml_library.h"

// Plays one match in the current folder, its panels drawn from the clock.
int main() {
  const XmlLibrary xml;
  if (!xml.started()) {
    std::fprintf(stderr, "%s: %s\n", kCatalogueFile, xml.error().c_str());
    return 1;
  }
  const uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
  return runBattle(seed, ".");
}
