// Bytes -> battle-lab's log reader; a log it reads holds only values
// skill-battle can write, and is drawn as a page and as text, turn by turn,
// as `battle-lab view` does, the text without a control character.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalogue/xml_library.h"
#include "companion_invariants.h"

// The reader decodes Shift_JIS with the XML library's transcoder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const XmlLibrary xml;
  if (!xml.started()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!companion_invariants::logReadingFault(bytes).empty()) __builtin_trap();
  return 0;
}
