#pragma once

#include <cstdint>

#include "battle/match_result.h"
#include "battle/match_state.h"
#include "catalogue/catalogue.h"
#include "combatants/battle_log.h"
#include "combatants/roster.h"
#include "combatants/skill_list.h"

// Plays one match between the first and the second roster entry on a
// catalogue whose costs are compiled, with the panels drawn from seed, and
// writes its whole log to log: each side's status block right after its
// panels are drawn (side 0 first), turns 1 to 50, the end line and both
// status blocks again. A log that reaches kMaxLogLines stops the match, as
// after its last turn; a log that can no longer be written stops it at once,
// without its end. Returns the outcome; the log is left open.
MatchResult playMatch(const Catalogue& catalogue, const RosterEntry& first,
                      const RosterEntry& second, uint32_t seed, BattleLog& log);

// The same match between two entries resolved on this catalogue
// (resolveEntry): what playMatch plays, without looking their skills up
// again. For many matches of the same entries, as a tournament plays them.
MatchResult playMatch(const Catalogue& catalogue, const ResolvedEntry& first,
                      const ResolvedEntry& second, uint32_t seed, BattleLog& log);

// Plays turns 1 to 50 on two sides already set up, then writes the end line
// and both status blocks, with the same stops as playMatch.
void playTurns(Match& match);

// The outcome of a match that playTurns has played.
MatchResult resultOf(const Match& match);
