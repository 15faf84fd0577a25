// Bytes -> the skill file reader and cost compilation, in process.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "catalogue/xml_library.h"

namespace {

// FUZZ_SHOW=1 prints each outcome, for looking at single inputs.
bool show = false;

bool terminated(const char* text) { return std::memchr(text, '\0', kTextSize) != nullptr; }

// What the rest of the program relies on after a load: a count within the
// table, texts that end inside their fields, and one two-byte shortname per
// skill in the index, so that skill j's shortname lies at bytes 2j, 2j + 1.
bool catalogueHolds(const Catalogue& catalogue) {
  const int32_t skillCount = catalogue.skillCount;
  const char* const index = catalogue.ShortnameIndex;
  if (skillCount < 0 || skillCount > kMaxSkills) return false;
  if (std::strlen(index) != static_cast<size_t>(skillCount) * kShortnameBytes) return false;
  for (int i = 0; i < skillCount; ++i) {
    const SkillDef& skill = catalogue.SkillTable[i];
    for (const char* text :
         {skill.shortname, skill.name, skill.cost[0], skill.cost[1], skill.buff, skill.debuff,
          skill.special, skill.getskill, skill.alchemy, skill.option_element}) {
      if (!terminated(text)) return false;
    }
    if (std::memcmp(skill.shortname, index + i * kShortnameBytes, kShortnameBytes) != 0) {
      return false;
    }
  }
  return true;
}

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
  if (loaded && !catalogueHolds(*catalogue)) __builtin_trap();
  if (loaded) compileCosts(*catalogue);
  return 0;
}
