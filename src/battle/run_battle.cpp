#include "battle/run_battle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "battle/match.h"
#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "combatants/battle_log.h"
#include "combatants/roster.h"

// The run itself; runBattle adds what happens when memory runs out.
static int playRun(uint32_t seed, const std::string& folder) {
  const std::string prefix = (folder.empty() || folder == ".") ? std::string() : folder + "/";
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  std::string error;
  if (!loadSkills(prefix + kCatalogueFile, *catalogue, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  compileCosts(*catalogue);

  Roster roster;
  switch (loadRoster(prefix + kRosterFile, roster, error)) {
    case RosterStatus::Loaded:
      break;
    case RosterStatus::NotFound:
      std::puts("File not found.");
      return 1;
    case RosterStatus::Malformed:
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
  }

  BattleLog log;
  const std::string logPath = prefix + kLogFile;
  if (!openBattleLog(log, logPath)) {
    std::fprintf(stderr, "%s: cannot be created: %s\n", kLogFile, std::strerror(errno));
    return 1;
  }

  const MatchResult result = playMatch(*catalogue, roster[0], roster[1], seed, log);
  for (const int32_t turn : result.boundedTurns) {
    std::fprintf(stderr, "turn %d: stopped after %d selection cycles\n", turn, kMaxSelectionCycles);
  }
  if (result.stoppedByLineBound) {
    std::fprintf(stderr, "turn %d: match stopped after %d log lines\n", result.lastTurn,
                 kMaxLogLines);
  }
  roster.clear();
  if (!closeBattleLog(log)) {
    std::fprintf(stderr, "%s: writing failed; the log is incomplete\n", kLogFile);
    return 1;
  }
  return 0;
}

int runBattle(uint32_t seed, const std::string& folder) {
  // Everything a run holds, the unfinished log included, is released on the
  // way out, so the earlier log stays as it was.
  try {
    return playRun(seed, folder);
  } catch (const std::bad_alloc&) {
    std::fputs("skill-battle: out of memory\n", stderr);
    return 1;
  }
}
