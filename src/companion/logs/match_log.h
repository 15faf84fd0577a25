#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/elements.h"
#include "catalogue/limits.h"
#include "companion/logs/log_events.h"

// The largest log the reader takes, in bytes and in lines. The program
// stops a match after the selection cycle in which its log reached
// kMaxLogLines. That cycle adds at most some 400 000 lines (a thousand
// releases a side, each naming a skill whose name may hold 99 line feeds,
// and a thousand taxes), the final status blocks some 100 000 each; a real
// log stays under 900 000 lines, and under 100 MiB. Anything beyond either
// bound is not a log of this program, and the bounds keep the memory of a
// page bounded.
inline constexpr uint64_t kMaxReadableLogBytes = uint64_t{128} << 20;
inline constexpr size_t kMaxReadableLogLines = 1000000;

// A file that is not a battle log (or cannot be read). what() is the whole
// message: "FILE: line N: not a battle log: ...".
class LogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line of a status block's skill list.
struct LoggedSkill {
  std::string name;         // UTF-8, decoded from at most 99 bytes
  bool maintained = false;  // shown in [ ]
  int32_t poison = 0;       // " 毒" marks
};

using LoggedPanelRow = std::array<Element, kColumns>;

// A status block as the log shows it. Its numbers are 32-bit values, as the
// program keeps them; sense is at most kMaxSense (a negative sense shows no
// rows).
struct LoggedStatus {
  std::string name;  // UTF-8, decoded from 1 to 99 bytes
  int64_t hp = 0;
  int64_t maxHp = 0;
  int64_t moves = 0;
  int64_t sense = 0;
  std::vector<LoggedSkill> skills;     // in list order
  std::vector<LoggedPanelRow> panels;  // max(sense, 0) rows of 50, column 0 (turn 1) first
  int64_t rumors = 0;
  int64_t mirrors = 0;
  uint64_t firstLine = 0;  // of its name line
};

// Whether a turn ran into the bound on selection cycles. The log writes no
// mark for it: a side that used a skill in every cycle of the turn shows it
// for certain; fewer uses than cycles allowed show it cannot have.
enum class CycleBound { NotReached, Possible, Reached };

// One turn: its events, its result line (missing when a side was defeated
// during the turn), and the uses of each side.
struct LoggedTurn {
  int32_t number = 0;
  std::vector<LogEvent> events;
  bool hasResult = false;
  std::array<int64_t, 2> hp{};  // from the result line when there is one (32-bit values)
  std::array<int64_t, 2> uses{};
  CycleBound bound = CycleBound::NotReached;
  uint64_t firstLine = 0;  // of the header
  uint64_t lastLine = 0;   // of the result line, or of the last event
};

// A whole battle log as a value.
struct MatchLog {
  std::array<LoggedStatus, 2> opening;
  std::vector<LoggedTurn> turns;  // 1 to kTurns of them
  std::array<LoggedStatus, 2> final;
  std::vector<std::string> lines;  // every line in UTF-8, without its line end
  uint64_t endLine = 0;            // 1-based line of the end line
  // Which sides the match ended with defeated, as the engine's defeat flag
  // has it (see log_outcome.h), which the final hit points alone do not say.
  std::array<bool, 2> defeats{};

  bool defeated(int side) const { return defeats[side]; }
};
