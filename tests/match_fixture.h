#pragma once

// Set-ups for tests that play whole matches or single speed levels on a
// catalogue built by hand. Texts are written in UTF-8 here and stored as the
// Shift_JIS bytes the program works on; the log is read back as UTF-8 so that
// a failing comparison prints readably.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/match.h"
#include "catalogue/catalogue.h"
#include "catalogue_fixture.h"
#include "combatants/battle_log.h"
#include "combatants/combatant.h"
#include "test_support.h"

namespace match_test {

// UTF-8 to Shift_JIS; a text that cannot be converted fails the test.
std::string sjis(const std::string& utf8);

// Shift_JIS to UTF-8. A byte that does not decode is shown as <XX>, so that
// broken output still compares unequal and prints.
std::string utf8(const std::string& sjisBytes);

// Cases of a parameterised test that carry a label show it in failure
// messages instead of raw bytes (a test file says "using match_test::PrintTo;"
// in its own namespace, where the printer looks), and name their tests by it.
template <typename Case>
requires requires(const Case& c) { std::string(c.label); }
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.label;
}

// The expected text of a log: every "\n" becomes the CR LF the log writes.
std::string crlf(const std::string& text);

std::string repeat(const std::string& text, int times);

// A row of 50 panels in UTF-8: prefix for the first columns, fill after it.
std::string panelRow(const std::string& prefix, const std::string& fill);

// Stores a UTF-8 text as Shift_JIS into a catalogue text field.
void setText(char (&field)[kTextSize], const std::string& utf8Text);

// The turn header and the result line of turns from to to, in which nothing
// happens; result is the result line without its line end.
std::string quietTurns(int from, int to, const std::string& result);

// Compares two logs line by line; a mismatch names the first line that
// differs, so that a failure in a long log stays short and readable.
::testing::AssertionResult sameLog(const std::string& actual, const std::string& expected);

inline const std::string kEndLine = "==============ゲーム終了===========\n\n";

// The status block of one side, as the status display writes it.
std::string statusBlock(const std::string& name, int hp, int maxHp, int moves, int sense,
                        const std::vector<std::string>& skillLines,
                        const std::vector<std::string>& rows = {}, const std::string& marks = "");

// A fresh catalogue of the test's own and a match on it that writes to a
// memory log.
class MatchTest : public CatalogueTest {
 protected:
  void SetUp() override;

  // Adds the next catalogue skill with its shortname and display name and
  // appends the shortname to the ShortnameIndex. Every other field keeps its
  // start value; the test sets what it needs on the returned record.
  SkillDef& addSkill(const std::string& shortname, const std::string& name);

  int32_t indexOf(const SkillDef& skill) const;

  // addSkill for a skill with a cost of 火, which a side without 火 panels
  // never pays.
  SkillDef& unpayable(const std::string& shortname, const std::string& name);

  // Fills side index with its name, hit points and action rights; no skills
  // and no panels.
  Combatant& setUpFighter(int index, const std::string& name, int32_t hp, int32_t moves);

  // Appends a slot for skill to the side's list, maintained when kept is 1.
  SkillSlot& give(int index, const SkillDef& skill, int32_t kept = 0);

  // Gives the side these panel rows (UTF-8, 50 element names each); sense
  // becomes the number of rows.
  void setPanels(int index, const std::vector<std::string>& rows);

  // The panel of side index at row and column, as its UTF-8 name.
  std::string panelAt(int index, int row, int column) const;

  // The grid of side index, one UTF-8 text of 50 names per row.
  std::vector<std::string> gridOf(int index) const;

  // Compiles the costs, plays the whole match and returns the log.
  std::string play();

  // The outcome of the match play() played.
  MatchResult result() const { return resultOf(*match); }

  // One selection of one turn without the match loop: both sides start the
  // turn and choose once.
  void startAndChoose(int32_t turn);

  // Both passes of one speed level.
  void resolveLevel(int speedLevel);

  // Closes the log and returns what was written, as UTF-8.
  std::string logText();

  BattleLog log;
  std::unique_ptr<Match> match;
  Combatant* fighters = nullptr;
};

}  // namespace match_test
