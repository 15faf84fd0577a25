// Bytes -> a whole match in memory: the input is cut into Skills.xml and
// chara.txt (see match_input.h), both are read as the program reads its
// files, and one match is played with a fixed seed into a memory log.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "battle/match.h"
#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_reader.h"
#include "catalogue/xml_library.h"
#include "combatants/battle_log.h"
#include "combatants/roster.h"
#include "match_input.h"

namespace {

constexpr uint32_t kSeed = 12345;

}  // namespace

// The XML library stays started for the whole run, as in the program.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const XmlLibrary xml;
  if (!xml.started()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const match_input::Parts parts =
      match_input::split(std::string_view(reinterpret_cast<const char*>(data), size));
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  std::string error;
  if (!loadSkillsFromMemory(parts.catalogue.data(), parts.catalogue.size(), "Skills.xml",
                            *catalogue, error)) {
    if (error.rfind("Skills.xml: ", 0) != 0) __builtin_trap();
    return 0;
  }
  compileCosts(*catalogue);
  Roster roster;
  if (parseRoster(parts.roster.data(), parts.roster.size(), "chara.txt", roster, error) !=
      RosterStatus::Loaded) {
    return 0;
  }
  BattleLog log;
  openMemoryLog(log);
  const MatchResult result = playMatch(*catalogue, roster[0], roster[1], kSeed, log);
  if (!closeBattleLog(log)) __builtin_trap();
  // A played match is logged to its end and stops within its turns.
  if (log.memory.find("\r\n\r\n") == std::string::npos) __builtin_trap();
  if (result.lastTurn < 1 || result.lastTurn > kTurns) __builtin_trap();
  return 0;
}
