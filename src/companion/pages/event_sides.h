#pragma once

#include <vector>

#include "companion/logs/match_log.h"

// The side whose doing each event of a turn is, in the turn's order: the
// user of the skill whose effects a line tells, the holder of the
// maintained pitfall or tax that fired, the side whose mirror worked, whose
// maintained skill was released, whose poisoned skills cost it hit points.
// -1 where the log does not tell: both sides have one name, or a line
// stands where no action of the engine's order explains it.
//
// The log writes the lines of a speed level in two passes: first every use
// of the level announced ("X used S"), one after the other, then, use by
// use in the same order, its effects, each use's opened by "actions left".
// So the effects belong to the uses announced before them, first to first.
std::vector<int> actingSides(const LoggedTurn& turn);
