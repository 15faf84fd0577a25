// Bytes -> the skill file reader and cost compilation, in process.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/reading_observer.h"
#include "catalogue/skill_reader.h"
#include "catalogue/xml_library.h"
#include "reader_invariants.h"

namespace {

// FUZZ_SHOW=1 prints each outcome, for looking at single inputs.
bool show = false;

// Counts what a checking read reports.
struct FaultCount final : ReadingObserver {
  size_t faults = 0;
  void fault(const CatalogueFault&) override { faults += 1; }
  void element(const ElementSeen&) override {}
  void attribute(const char*, uint64_t, uint64_t) override {}
  void text(const char*) override {}
};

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
  // The checking read finds a fault exactly where the plain read does, and
  // goes on from it without harm.
  auto checked = std::make_unique<Catalogue>();
  setSkillDefaults(*checked);
  FaultCount count;
  inspectSkillsInMemory(reinterpret_cast<const char*>(data), size, "Skills.xml", *checked, count);
  if (loaded != (count.faults == 0)) __builtin_trap();
  return 0;
}
