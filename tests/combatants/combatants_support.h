#pragma once

#include <cstdint>
#include <string>

#include "combatants/combatant.h"
#include "test_support.h"

// Helpers shared by the tests of the combatants subsystem.
namespace combatants_test {

// The Shift_JIS bytes of a UTF-8 text, so that tests can be written readably.
std::string toSjis(const std::string& utf8);

// Whole-file reads are the suite's shared ones.
using test_support::readFile;

// Writes Shift_JIS bytes into a fixed catalogue text field (match_test::setText
// takes UTF-8 text).
void setBytes(char (&field)[kTextSize], const std::string& bytes);

// A slot for catalogue skill index with the given maintained flag.
SkillSlot slotOf(int32_t skill, int32_t kept = 0);

// Records the maintained slots of a list built by hand (slotOf with kept 1),
// as setKept would have.
void recordKept(Combatant& fighter);

}  // namespace combatants_test
