#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>

#include "battle/run_battle.h"
#include "battle/standard_descriptors.h"
#include "catalogue/xml_library.h"

// Plays one match in the current folder, its panels drawn from the clock.
int main() {
  if (!openStandardDescriptors()) return 1;
  try {
    const XmlLibrary xml;
    if (!xml.started()) {
      std::fprintf(stderr, "%s: %s\n", kCatalogueFile, xml.error().c_str());
      return 1;
    }
    const uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
    return runBattle(seed, ".");
  } catch (const std::exception& e) {
    // A fault of the program itself; the earlier log is kept all the same.
    std::fprintf(stderr, "skill-battle: internal error: %s\n", e.what());
  } catch (...) {
    std::fputs("skill-battle: internal error\n", stderr);
  }
  return 1;
}
