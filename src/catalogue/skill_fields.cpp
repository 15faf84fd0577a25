#include "catalogue/skill_fields.h"

#include "catalogue/text.h"

namespace {

// Bytes a field name may begin with: the names are ASCII.
constexpr int kFirstBytes = 128;

// The rows of kSkillFields by the first byte of their names, each chain in
// row order, so that a lookup compares only names that begin alike (at
// most three) instead of all of them. Made from the table when the program
// is compiled.
struct FirstByteChains {
  int8_t first[kFirstBytes];      // the first row of a byte, or -1
  int8_t next[kSkillFieldCount];  // the next row of the same byte, or -1
};

constexpr FirstByteChains makeChains() {
  FirstByteChains chains{};
  for (int8_t& row : chains.first) row = -1;
  for (int32_t i = kSkillFieldCount - 1; i >= 0; --i) {
    const auto byte = static_cast<unsigned char>(kSkillFields[i].name[0]);
    if (byte >= kFirstBytes) throw "a field name that does not begin with ASCII";
    chains.next[i] = chains.first[byte];
    chains.first[byte] = static_cast<int8_t>(i);
  }
  return chains;
}

constexpr FirstByteChains kChains = makeChains();

}  // namespace

int32_t skillFieldCode(const char* name) {
  const auto byte = static_cast<unsigned char>(name[0]);
  if (byte >= kFirstBytes) return kNoFieldCode;
  for (int32_t i = kChains.first[byte]; i >= 0; i = kChains.next[i]) {
    if (sameText(name, kSkillFields[i].name)) return i + 1;
  }
  return kNoFieldCode;
}
