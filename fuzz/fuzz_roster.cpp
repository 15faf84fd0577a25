// Bytes -> the roster reader, in process.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "combatants/roster.h"

static bool fits(const char* text) {
  const void* end = std::memchr(text, '\0', kTextSize);
  return end != nullptr && end != text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Roster roster;
  std::string error;
  const RosterStatus status =
      parseRoster(reinterpret_cast<const char*>(data), size, "chara.txt", roster, error);
  switch (status) {
    case RosterStatus::Loaded:
      // What the match relies on: two entries at least, texts that fit.
      if (roster.size() < static_cast<size_t>(kMinRosterCount)) __builtin_trap();
      for (const RosterEntry& entry : roster) {
        if (!fits(entry.shortnames) || !fits(entry.name)) __builtin_trap();
        if (entry.sense > kMaxSense) __builtin_trap();
      }
      break;
    case RosterStatus::Malformed:
      if (error.empty() || !roster.empty()) __builtin_trap();
      break;
    case RosterStatus::NotFound:
      // Text in memory can always be read.
      __builtin_trap();
  }
  return 0;
}
