/*
 * Builds texts and skill slots by hand for the combatants tests; recordKept comes last, once the
 * slot list is filled.
 */
#include "combatants/combatants_support.h"

#include <cstring>
#include <stdexcept>

#include "combatants/skill_list.h"
#include "match_fixture.h"

namespace combatants_test {

std::string toSjis(const std::string& utf8) { return match_test::sjis(utf8); }

void setBytes(char (&field)[kTextSize], const std::string& bytes) {
  if (bytes.size() > static_cast<size_t>(kMaxTextBytes)) throw std::length_error(bytes);
  // Clearing the whole field first keeps the tail of a longer earlier text from showing behind a
  // shorter one.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, bytes.data(), bytes.size());
}

SkillSlot slotOf(int32_t skill, int32_t kept) {
  SkillSlot slot;
  slot.skill = skill;
  slot.kept = kept;
  return slot;
}

void recordKept(Combatant& fighter) {
  for (SkillSlot& slot : fighter.slots) setKept(fighter, slot, slot.kept);
}

}  // namespace combatants_test
