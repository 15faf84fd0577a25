/*
 * Plays one match from files to finished log. Both runBattle forms end in playRun, which loads the
 * catalogue and roster, checks the chosen pair, opens the log, plays the match and closes the log.
 * The order matters: a bad input file or pair returns 1 before any log is opened.
 */
#include "battle/run_battle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "battle/match.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "combatants/battle_log.h"

std::string runFilePath(const std::string& folder, const char* name) {
  // Folder "runs" and name "chara.txt" give "runs/chara.txt"; "" and "." give the bare name.
  return (folder.empty() || folder == ".") ? std::string(name) : folder + "/" + name;
}

bool loadRunFiles(const std::string& folder, RunFiles& files) {
  files.catalogue = std::make_unique<Catalogue>();
  // The defaults come before loadSkills, which fills a catalogue that starts so; compileCosts
  // comes after it, since it walks the loaded skills.
  setSkillDefaults(*files.catalogue);
  std::string error;
  if (!loadSkills(runFilePath(folder, kCatalogueFile), kCatalogueFile, *files.catalogue, error,
                  files.catalogueBytes)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  compileCosts(*files.catalogue);

  switch (loadRoster(runFilePath(folder, kRosterFile), files.roster, error, files.rosterBytes)) {
    case RosterStatus::Loaded:
      return true;
    case RosterStatus::NotFound:
      std::puts("File not found.");
      return false;
    case RosterStatus::Malformed:
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
  }
  return false;
}

// The run itself; runBattle adds what happens when memory runs out.
static int playRun(uint32_t seed, const RunSetup& setup) {
  RunFiles files;
  if (!loadRunFiles(setup.folder, files)) return 1;
  const std::array<size_t, 2> pair = setup.pair.value_or(std::array<size_t, 2>{1, 2});
  for (const size_t entry : pair) {
    // Entries count from 1, so 0 is refused too; the subtraction of 1 below would otherwise wrap
    // round.
    if (entry < 1 || entry > files.roster.size()) {
      std::fprintf(stderr, "%s: no entry %zu: the roster has %zu\n", kRosterFile, entry,
                   files.roster.size());
      return 1;
    }
  }

  BattleLog log;
  const std::string logPath =
      setup.logPath.empty() ? runFilePath(setup.folder, kLogFile) : setup.logPath;
  // Messages show the bare default name, or the caller's path as given.
  const char* logName = setup.logPath.empty() ? kLogFile : setup.logPath.c_str();
  if (!openBattleLog(log, logPath)) {
    std::fprintf(stderr, "%s: cannot be created: %s\n", logName, std::strerror(errno));
    return 1;
  }

  const MatchResult result =
      playMatch(*files.catalogue, files.roster[pair[0] - 1], files.roster[pair[1] - 1], seed, log);
  // Reaching a bound is reported but is no failure: the status is still 0.
  for (const int32_t turn : result.boundedTurns) {
    std::fprintf(stderr, "turn %d: stopped after %d selection cycles\n", turn, kMaxSelectionCycles);
  }
  if (result.stoppedByLineBound) {
    std::fprintf(stderr, "turn %d: match stopped after %d log lines\n", result.lastTurn,
                 kMaxLogLines);
  }
  files.roster.clear();
  // The run succeeds only once the log has closed without error.
  if (!closeBattleLog(log)) {
    std::fprintf(stderr, "%s: writing failed; the log is incomplete\n", logName);
    return 1;
  }
  return 0;
}

int runBattle(uint32_t seed, const RunSetup& setup) {
  // Everything a run holds, the unfinished log included, is released on the
  // way out, so the earlier log stays as it was.
  try {
    return playRun(seed, setup);
  } catch (const std::bad_alloc&) {
    std::fputs("skill-battle: out of memory\n", stderr);
    return 1;
  }
}

int runBattle(uint32_t seed, const std::string& folder) {
  RunSetup setup;
  setup.folder = folder;
  return runBattle(seed, setup);
}
