// Bytes -> the skill file reader and cost compilation, in process.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "catalogue/xml_library.h"
#include "reader_invariants.h"

namespace {

// FUZZ_SHOW=1 prints each outcome, for looking at single inputs.
bool show = false;

}  // namespace

// The XML library stays started for the whole run, as in the program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  show = std::getenv("FUZZ_SHOW") != nullptr;
  static const XmlLibrary xml;
  if (!xml.started()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  std::string error;
  const bool loaded = loadSkillsFromMemory(reinterpret_cast<const char*>(data), size, "Skills.xml",
                                           *catalogue, error);
  if (show) {
    std::printf("%s\n",
                loaded ? ("loaded " + std::to_string(catalogue->skillCount) + " skills").c_str()
                       : error.c_str());
  }
  // A rejected file must say why; an accepted one must leave a sound table.
  if (!loaded && error.rfind("Skills.xml: ", 0) != 0) __builtin_trap();
  if (loaded && !reader_invariants::catalogueFault(*catalogue).empty()) __builtin_trap();
  if (loaded) compileCosts(*catalogue);
  // The checking read agrees with the plain one.
  const std::string checked = reader_invariants::checkingReadFault(
      reinterpret_cast<const char*>(data), size, loaded, error);
  if (!checked.empty()) __builtin_trap();
  return 0;
}
