// Bytes -> the roster reader, in process.

#include <cstddef>
#include <cstdint>
#include <string>

#include "combatants/roster.h"
#include "reader_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Roster roster;
  std::string error;
  const RosterStatus status =
      parseRoster(reinterpret_cast<const char*>(data), size, "chara.txt", roster, error);
  switch (status) {
    case RosterStatus::Loaded:
      if (!reader_invariants::rosterFault(roster).empty()) __builtin_trap();
      break;
    case RosterStatus::Malformed:
      if (error.empty() || !roster.empty()) __builtin_trap();
      break;
    case RosterStatus::NotFound:
      // Text in memory can always be read.
      __builtin_trap();
  }
  // The checking read agrees with the plain one.
  const std::string checked = reader_invariants::checkingRosterFault(
      reinterpret_cast<const char*>(data), size, status, roster);
  if (!checked.empty()) __builtin_trap();
  return 0;
}
