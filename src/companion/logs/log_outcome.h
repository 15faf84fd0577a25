#pragma once

#include <array>

#include "companion/logs/match_log.h"

// Which sides a match ended with defeated, from its log alone, as the
// engine's defeat flag has it. The flag is set, never cleared, when a
// side's hit points are 0 or below after a damage step, after poison at the
// end of a turn, or when a selection cycle settles the hit points after its
// pitfalls and taxes; and the match stops right after the speed level (or
// the turn) in which it was set. So the final hit points do not say it: a
// tax that takes a side to 0 is followed in the same cycle by the skills of
// speed 60, whose cure can restore it, defeated; a negative cure takes its
// user below 0 without the flag, and its damage may end the match first.
//
// The hit points are followed through the last turn from the line before
// it (the previous result line, or the opening blocks), every line that
// changes them showing by how much. The log marks no selection cycle, so a
// cycle is seen to begin with a pitfall, tax, release or reflection line,
// or with the use of a skill by a side that has used one in the cycle
// already; a cycle that begins otherwise (its first use by the side that
// did not act in the one before) is found only at the end, when the match
// stopped with no flag set: its settling is then placed before the last
// speed level, or else after the last line. Two sides of one name cannot
// be told apart in the lines; for them, and for a log whose hit points do
// not add up, a side is taken to be defeated when its final hit points are
// 0 or below.
std::array<bool, 2> defeatsOf(const MatchLog& log);
