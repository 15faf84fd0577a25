#pragma once

#include <array>
#include <cstdint>
#include <vector>

// What one side's uses of one catalogue skill did in a match.
//   uses:   uses resolved (each counted when the use finished).
//   damage: hit points its damage steps took from the side they acted on
//           (the opponent, or the user itself when reflected): that side's
//           hit points before the step less after. Negative damage heals
//           and counts negative.
//   cure:   hit points its cure steps gained, as the cure line shows them
//           (the cure offered, cut at the user's maximum).
// Poison and tax are no skill's use and are not counted.
struct SkillFigures {
  int32_t uses = 0;
  int64_t damage = 0;
  int64_t cure = 0;

  bool operator==(const SkillFigures&) const = default;
};

struct SideResult {
  int32_t hp = 0;
  bool defeated = false;
  std::vector<SkillFigures> skills;  // one per catalogue skill, in catalogue order

  bool operator==(const SideResult&) const = default;
};

// The outcome of one match, side 0 being the first roster entry.
struct MatchResult {
  std::array<SideResult, 2> sides;
  int32_t lastTurn = 0;               // the last turn played, from 1
  std::vector<int32_t> boundedTurns;  // turns stopped by the bound on selection cycles
  bool stoppedByLineBound = false;    // the log reached its bound of lines in lastTurn

  bool operator==(const MatchResult&) const = default;
};
