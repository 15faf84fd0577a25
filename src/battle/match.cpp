#include "battle/match.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "battle/bookkeeping.h"
#include "battle/pre_use.h"
#include "battle/turn.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_reader.h"
#include "catalogue/skill_table.h"
#include "combatants/panel_grid.h"
#include "combatants/roster.h"
#include "combatants/skill_list.h"
#include "combatants/status_display.h"
#include "effects/passes.h"

static bool eitherDefeated(const Match& match) {
  return match.fighters[0].defeated || match.fighters[1].defeated;
}

static void writeResultLine(Match& match) {
  const Combatant& a = match.fighters[0];
  const Combatant& b = match.fighters[1];
  logPrint(match.log, jp::kResultLine.sjis, a.name, a.hp, b.name, b.hp);
}

// One selection cycle: both sides choose, the checks run, then the chosen
// skills resolve from the fastest speed level down. Returns false when a side
// was defeated and the match is over.
static bool playSelectionCycle(Match& match) {
  match.anyActed = false;
  for (Combatant& fighter : match.fighters) fighter.reflected = false;

  selectAction(match.fighters[0]);
  selectAction(match.fighters[1]);
  runPitfallAndTax(match, 0);
  runPitfallAndTax(match, 1);
  settleHitPoints(match);
  checkReflection(match, 0);
  checkReflection(match, 1);

  for (int speedLevel = kFirstSpeedLevel; speedLevel >= kLastSpeedLevel; speedLevel -= kSpeedStep) {
    ModifierPass(match, speedLevel);
    EffectPass(match, speedLevel);
    if (eitherDefeated(match)) return false;
  }
  return true;
}

// Checked after every selection cycle, where a match can stop cleanly and
// at the same place wherever its log goes. False when the match must stop:
// its log failed, or it reached its bound of lines.
static bool logHasRoom(const Match& match) {
  if (match.log == nullptr) return true;
  if (match.log->failed) return false;
  if (match.log->lines < kMaxLogLines) return true;
  std::fprintf(stderr, "turn %d: match stopped after %d log lines\n", match.turn, kMaxLogLines);
  return false;
}

// Plays one turn. Returns false when the match ended during it.
static bool playTurn(Match& match) {
  logPrint(match.log, jp::kTurnHeader.sjis, match.turn);
  startTurn(match.fighters[0], match.turn);
  startTurn(match.fighters[1], match.turn);

  int cycles = 0;
  do {
    if (cycles == kMaxSelectionCycles) {
      std::fprintf(stderr, "turn %d: stopped after %d selection cycles\n", match.turn,
                   kMaxSelectionCycles);
      break;
    }
    ++cycles;
    if (!playSelectionCycle(match) || !logHasRoom(match)) return false;
  } while (match.anyActed);

  applyPoison(match.fighters[0]);
  applyPoison(match.fighters[1]);
  writeResultLine(match);
  return !eitherDefeated(match);
}

void playMatch(Match& match) {
  for (match.turn = 1; match.turn <= kTurns; ++match.turn) {
    if (!playTurn(match)) break;
  }
  if (match.log != nullptr && match.log->failed) return;
  logPrint(match.log, "%s", jp::kEndLine.sjis);
  printStatus(match.fighters[0]);
  printStatus(match.fighters[1]);
}

// The files of a run, opened by bare name in the folder it plays in.
static constexpr const char* kCatalogueFile = "Skills.xml";
static constexpr const char* kRosterFile = "chara.txt";
static constexpr const char* kLogFile = "resultia.txt";

// The run itself; runBattle adds what happens when memory runs out.
static int playRun(uint32_t seed, const std::string& folder) {
  const std::string prefix = (folder.empty() || folder == ".") ? std::string() : folder + "/";
  setSkillDefaults();
  std::string error;
  if (!loadSkills(prefix + kCatalogueFile, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::srand(seed);
  compileCosts();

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

  // The history alone is 40 KB: the match lives on the heap.
  auto match = std::make_unique<Match>();
  match->log = &log;
  for (int i = 0; i < 2; ++i) {
    Combatant& fighter = match->fighters[i];
    const RosterEntry& entry = roster[static_cast<size_t>(i)];
    fighter.log = &log;
    initCombatant(fighter, entry.hp, entry.moves, entry.sense, entry.name, entry.shortnames);
    drawPanels(fighter);
    printStatus(fighter);
  }
  clearUseHistory(match->history);

  playMatch(*match);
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
