#include "battle/match.h"

#include <memory>

#include "battle/bookkeeping.h"
#include "battle/passes.h"
#include "battle/pre_use.h"
#include "battle/selection.h"
#include "battle/turn_start.h"
#include "catalogue/japanese_text.h"
#include "combatants/panel_grid.h"
#include "combatants/skill_list.h"
#include "combatants/status_display.h"

static bool eitherDefeated(const Match& match) {
  return match.fighters[0].defeated || match.fighters[1].defeated;
}

static void writeResultLine(Match& match) {
  const Combatant& a = match.fighters[0];
  const Combatant& b = match.fighters[1];
  logPrint<jp::kResultLine>(match.log, nameOf(a), a.hp, nameOf(b), b.hp);
}

// One selection cycle: both sides choose, the checks run, then the chosen
// skills resolve from the fastest speed level down. Returns false when a side
// was defeated and the match is over.
static bool playSelectionCycle(Match& match) {
  match.anyActed = false;
  for (Combatant& fighter : match.fighters) fighter.reflected = false;

  selectAction(match.catalogue, match.log, match.fighters[0], match.turn);
  selectAction(match.catalogue, match.log, match.fighters[1], match.turn);
  runPitfallAndTax(match, 0);
  runPitfallAndTax(match, 1);
  settleHitPoints(match);
  checkReflection(match, 0);
  checkReflection(match, 1);

  // The levels run from the first down, the two passes and the defeat check
  // at each. At a level where no chosen skill resolves the passes do nothing
  // and the check finds what the one before it found, so only the levels of
  // the chosen skills are visited, each found afresh after the one before,
  // which may have changed what is chosen. A side defeated by the checks
  // ends the match at the first level.
  if (eitherDefeated(match)) {
    ModifierPass(match, kFirstSpeedLevel);
    EffectPass(match, kFirstSpeedLevel);
    return false;
  }
  for (int speedLevel = nextSpeedLevel(match, kFirstSpeedLevel); speedLevel != kNoSpeedLevel;
       speedLevel = nextSpeedLevel(match, speedLevel - kSpeedStep)) {
    ModifierPass(match, speedLevel);
    EffectPass(match, speedLevel);
    if (eitherDefeated(match)) return false;
  }
  return true;
}

// Checked after every selection cycle, where a match can stop cleanly and
// at the same place wherever its log goes. False when the match must stop:
// its log failed, or it reached its bound of lines.
static bool logHasRoom(Match& match) {
  if (match.log.failed) return false;
  if (match.log.lines < kMaxLogLines) return true;
  match.stoppedByLineBound = true;
  return false;
}

// Plays one turn. Returns false when the match ended during it.
static bool playTurn(Match& match) {
  logPrint<jp::kTurnHeader>(match.log, match.turn);
  startTurn(match.fighters[0]);
  startTurn(match.fighters[1]);

  int cycles = 0;
  do {
    if (cycles == kMaxSelectionCycles) {
      match.boundedTurns.push_back(match.turn);
      break;
    }
    ++cycles;
    if (!playSelectionCycle(match) || !logHasRoom(match)) return false;
  } while (match.anyActed);

  applyPoison(match.log, match.fighters[0]);
  applyPoison(match.log, match.fighters[1]);
  writeResultLine(match);
  return !eitherDefeated(match);
}

void playTurns(Match& match) {
  for (match.turn = 1; match.turn <= kTurns; ++match.turn) {
    if (!playTurn(match)) break;
  }
  if (match.log.failed) return;
  logPrint<jp::kEndLine>(match.log);
  printStatus(match.log, match.catalogue, match.fighters[0]);
  printStatus(match.log, match.catalogue, match.fighters[1]);
}

MatchResult resultOf(const Match& match) {
  MatchResult result;
  for (int side = 0; side < 2; ++side) {
    SideResult& out = result.sides[static_cast<size_t>(side)];
    out.hp = match.fighters[side].hp;
    out.defeated = match.fighters[side].defeated;
    out.skills.assign(match.figures[side], match.figures[side] + match.catalogue.skillCount);
  }
  // A match that ran its course leaves the turn one past the last.
  result.lastTurn = match.turn > kTurns ? kTurns : match.turn;
  result.boundedTurns = match.boundedTurns;
  result.stoppedByLineBound = match.stoppedByLineBound;
  return result;
}

MatchResult playMatch(const Catalogue& catalogue, const ResolvedEntry& first,
                      const ResolvedEntry& second, uint32_t seed, BattleLog& log) {
  auto match = std::make_unique<Match>(catalogue, log, seed);
  // Each side's rows are drawn right after it is set up, side 0 first: this
  // order makes a match replayable from its seed.
  const ResolvedEntry* entries[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    Combatant& fighter = match->fighters[i];
    initCombatant(fighter, *entries[i]);
    drawPanels(fighter, match->generator);
    printStatus(log, catalogue, fighter);
  }
  playTurns(*match);
  return resultOf(*match);
}

MatchResult playMatch(const Catalogue& catalogue, const RosterEntry& first,
                      const RosterEntry& second, uint32_t seed, BattleLog& log) {
  return playMatch(catalogue, resolveEntry(catalogue, first), resolveEntry(catalogue, second), seed,
                   log);
}
