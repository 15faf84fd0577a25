#pragma once

#include <cstdint>
#include <string>

#include "combatants/combatant.h"
#include "test_support.h"

// Helpers shared by the tests of the combatants subsystem.
namespace combatants_test {

// The Shift_JIS bytes of a UTF-8 text, so that tests can be written readably.
std::string toSjis(const std::string& utf8);

// Temporary folders and whole-file reads are the suite's shared ones.
using test_support::readFile;
using TempFolder = test_support::TempDir;

// Writes a text into a fixed catalogue text field.
void setText(char (&field)[kTextSize], const std::string& bytes);

// A slot for catalogue skill index with the given maintained flag.
SkillSlot slotOf(int32_t skill, int32_t kept = 0);

}  // namespace combatants_test
