// Bytes -> the skill file reader and cost compilation, in process.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <xercesc/util/PlatformUtils.hpp>

#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "catalogue/skill_table.h"
#include "reader_invariants.h"

namespace {

// FUZZ_SHOW=1 prints each outcome, for looking at single inputs.
bool show = false;

}  // namespace

// The reader initialises and terminates the XML library around every parse.
// Initialising it once more here keeps it alive between inputs (the library
// counts its initialisations), which makes each input several times cheaper;
// the parse itself runs as in the program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  show = std::getenv("FUZZ_SHOW") != nullptr;
  xercesc::XMLPlatformUtils::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setSkillDefaults();
  std::string error;
  const bool loaded =
      loadSkillsFromMemory(reinterpret_cast<const char*>(data), size, "Skills.xml", error);
  if (show) {
    std::printf("%s\n", loaded ? ("loaded " + std::to_string(skillCount) + " skills").c_str()
                               : error.c_str());
  }
  // A rejected file must say why; an accepted one must leave a sound table.
  if (!loaded && error.rfind("Skills.xml: ", 0) != 0) __builtin_trap();
  if (loaded && !reader_invariants::catalogueFault().empty()) __builtin_trap();
  if (loaded) compileCosts();
  return 0;
}
