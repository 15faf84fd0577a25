#pragma once

#include <cstdint>
#include <string>

#include "combatants/combatant.h"

// Helpers shared by the tests of the combatants subsystem.
namespace combatants_test {

// The Shift_JIS bytes of a UTF-8 text, so that tests can be written readably.
std::string toSjis(const std::string& utf8);

// The whole content of a file, or an empty string when it cannot be read.
std::string readFile(const std::string& path);

// A fresh, empty folder under the system's temporary folder, removed with
// the object.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string file(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

// Starts a catalogue of count skills with their start values. The
// ShortnameIndex is cleared to zero bytes throughout, so that no earlier
// test's bytes lie behind its end.
void resetCatalogue(int32_t count);

// Writes a text into a fixed catalogue text field.
void setText(char (&field)[kTextSize], const std::string& bytes);

// A slot for catalogue skill index with the given maintained flag.
SkillSlot slotOf(int32_t skill, int32_t kept = 0);

}  // namespace combatants_test
