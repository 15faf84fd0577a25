// Bytes -> battle-lab's reader of files of figures (the JSON of tournament,
// ablate, compare, sweep and balance that `report` reads); a file it reads
// is drawn as the report's page.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "companion_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!companion_invariants::figuresReadingFault(text).empty()) __builtin_trap();
  return 0;
}
