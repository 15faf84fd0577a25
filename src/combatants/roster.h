#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/limits.h"

// The largest sense (panel rows) a character may have. Far more rows than
// any real character needs, and few enough that a grid stays small.
inline constexpr int32_t kMaxSense = 1000;

// One character of chara.txt.
struct RosterEntry {
  int32_t hp;                      // starting and maximum hit points
  int32_t moves;                   // action rights at each turn start
  int32_t sense;                   // panel rows
  char shortnames[kTextSize];      // the character's skills, shortnames concatenated
  char name[kTextSize];
};

using Roster = std::vector<RosterEntry>;

enum class RosterStatus { Loaded, NotFound, Malformed };

// Reads and checks the whole of chara.txt at path: a count of at least 2,
// then that many entries of hp, moves, sense, shortname string and name.
// On Malformed, error holds one message naming the line, entry and field.
RosterStatus loadRoster(const std::string& path, Roster& roster, std::string& error);

// The same on text already in memory; displayName names it in messages.
RosterStatus parseRoster(const char* data, size_t size, const std::string& displayName,
                         Roster& roster, std::string& error);
