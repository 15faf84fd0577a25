// Bytes -> the skill file reader and cost compilation, in process.

#include <cstddef>
#include <cstdint>
#include <string>

#include <xercesc/util/PlatformUtils.hpp>

#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "catalogue/skill_table.h"

// The reader initialises and terminates the XML library around every parse.
// Initialising it once more here keeps it alive between inputs (the library
// counts its initialisations), which makes each input some ten times
// cheaper; the parse itself runs exactly as in the program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xercesc::XMLPlatformUtils::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setSkillDefaults();
  std::string error;
  const bool loaded =
      loadSkillsFromMemory(reinterpret_cast<const char*>(data), size, "Skills.xml", error);
  // A rejected file must say why; an accepted one must stay in the table.
  if (!loaded && error.empty()) __builtin_trap();
  if (loaded && (skillCount < 0 || skillCount > kMaxSkills)) __builtin_trap();
  if (loaded) compileCosts();
  return 0;
}
