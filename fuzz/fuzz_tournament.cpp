// Bytes -> battle-lab's tournament reader (the JSON that `report` and
// `merge` read); a tournament it reads is drawn as the report's page.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "companion_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!companion_invariants::tournamentReadingFault(text).empty()) __builtin_trap();
  return 0;
}
