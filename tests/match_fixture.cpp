/*
 * Builds small battles for the tests and turns their logs into text that can be compared. Tests
 * write UTF-8, while the catalogue, names and log hold Shift_JIS, so text is converted on the way
 * in and again on the way out. A test first adds skills, then sets up fighters and gives them
 * slots and panels. After that it either plays the whole match or starts one turn and resolves
 * chosen speed levels. The remaining helpers build the expected log and report the first line that
 * differs.
 */
#include "match_fixture.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "battle/bookkeeping.h"
#include "battle/passes.h"
#include "battle/selection.h"
#include "battle/turn_start.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "combatants/panel_grid.h"
#include "combatants/skill_list.h"

namespace match_test {

namespace {

// Converts as far as it can; a byte that does not convert is replaced by
// substitute(byte) when given, else the conversion fails.
std::string convert(const char* to, const char* from, const std::string& text, bool substitute) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no iconv converter");
  std::string out;
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  while (inLeft > 0) {
    char buffer[256];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    // Output is kept before the result is checked, because iconv may have converted part of the
    // text before it stopped.
    out.append(buffer, sizeof buffer - outLeft);
    if (result != static_cast<size_t>(-1)) continue;
    // E2BIG only means that the 256-byte buffer is full; in and inLeft have already advanced, so
    // the next round goes on from there.
    if (errno == E2BIG) continue;
    if (!substitute) {
      iconv_close(converter);
      throw std::runtime_error("not convertible: " + text);
    }
    // Just one byte is skipped and shown in hex, so 0xFF becomes <FF>, and conversion resumes at
    // the byte after it.
    char shown[8];
    std::snprintf(shown, sizeof shown, "<%02X>", static_cast<unsigned char>(*in));
    out += shown;
    ++in;
    --inLeft;
  }
  iconv_close(converter);
  return out;
}

}  // namespace

// Strict, so a typing error in a test throws, whereas utf8() keeps going and leaves a damaged log
// readable in the failure message.
std::string sjis(const std::string& utf8Text) {
  return convert("SHIFT_JIS", "UTF-8", utf8Text, false);
}

std::string utf8(const std::string& sjisBytes) {
  return convert("UTF-8", "SHIFT_JIS", sjisBytes, true);
}

// Expects bare \n; text that already has \r\n would end up with \r\r\n.
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

::testing::AssertionResult sameLog(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t line = 1;
  size_t start = 0;
  // Both texts are equal up to the stopping point, so line and start, counted in actual, hold for
  // expected too.
  for (size_t i = 0; i < actual.size() && i < expected.size() && actual[i] == expected[i]; ++i) {
    if (actual[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  auto lineFrom = [start](const std::string& text) {
    // If actual is "a\r\n" and expected is "a\r\nb\r\n", start is 3: actual shows "(end of log)"
    // and expected shows "b".
    if (start >= text.size()) return std::string("(end of log)");
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    return text.substr(start, end - start);
  };
  return ::testing::AssertionFailure()
         << "logs differ at line " << line << " (" << actual.size() << " bytes, expected "
         << expected.size() << ")\n  actual:   " << lineFrom(actual)
         << "\n  expected: " << lineFrom(expected);
}

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string panelRow(const std::string& prefix, const std::string& fill) {
  // A panel takes two bytes in Shift_JIS, so 火火火 is 6 bytes or 3 panels, and fill makes up the
  // other 47 of 50.
  const int prefixPanels = static_cast<int>(sjis(prefix).size()) / 2;
  return prefix + repeat(fill, kColumns - prefixPanels);
}

void setText(char (&field)[kTextSize], const std::string& utf8Text) {
  const std::string bytes = sjis(utf8Text);
  // The limit counts Shift_JIS bytes, and a text that is too long throws before the field is
  // changed.
  if (bytes.size() > static_cast<size_t>(kMaxTextBytes)) throw std::length_error(utf8Text);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, bytes.data(), bytes.size());
}

SkillDef& MatchTest::addSkill(const std::string& shortname, const std::string& name) {
  if (skillCount >= kMaxSkills) throw std::length_error("catalogue full");
  SkillDef& skill = SkillTable[skillCount];
  ++skillCount;
  setText(skill.shortname, shortname);
  setText(skill.name, name);
  // Appended in table order, and only after setText has stored the converted short name.
  std::strcat(ShortnameIndex, skill.shortname);
  return skill;
}

int32_t MatchTest::indexOf(const SkillDef& skill) const {
  // Works by pointer distance, so skill must be the table entry itself and not a copy.
  return static_cast<int32_t>(&skill - cat.SkillTable);
}

// The cost is one 火, so the skill stays unused only while the fighter has no such panel to pay
// with.
SkillDef& MatchTest::unpayable(const std::string& shortname, const std::string& name) {
  SkillDef& skill = addSkill(shortname, name);
  skill.level = 1;
  setText(skill.cost[0], "火");
  return skill;
}

std::string quietTurns(int from, int to, const std::string& result) {
  std::string out;
  for (int turn = from; turn <= to; ++turn) {
    out += "===ターン" + std::to_string(turn) + "===\n" + result + "\n";
  }
  return out;
}

std::string statusBlock(const std::string& name, int hp, int maxHp, int moves, int sense,
                        const std::vector<std::string>& skillLines,
                        const std::vector<std::string>& rows, const std::string& marks) {
  std::string out = "名前:" + name + "\n";
  out += "HP:" + std::to_string(hp) + "/" + std::to_string(maxHp) + "  ";
  out += "手数:" + std::to_string(moves) + " 感性:" + std::to_string(sense) + "\n";
  out += "スキル\n";
  for (const std::string& line : skillLines) out += line + "\n";
  for (const std::string& row : rows) out += row + "\n";
  out += marks + "\n\n";
  return out;
}

void MatchTest::SetUp() {
  setSkillDefaults(cat);
  openMemoryLog(log);
  match = std::make_unique<Match>(cat, log, 0);
  // fighters comes from match, so it must be set again whenever match is replaced.
  fighters = match->fighters;
}

Combatant& MatchTest::setUpFighter(int index, const std::string& name, int32_t hp, int32_t moves) {
  Combatant& fighter = fighters[index];
  initCombatant(cat, fighter, hp, moves, 0, sjis(name).c_str(), "");
  return fighter;
}

SkillSlot& MatchTest::give(int index, const SkillDef& skill, int32_t kept) {
  Combatant& fighter = fighters[index];
  fighter.slots.push_back(newSkillSlot(cat, indexOf(skill)));
  setKept(fighter, fighter.slots.back(), kept);
  return fighter.slots.back();
}

void MatchTest::setPanels(int index, const std::vector<std::string>& rows) {
  Combatant& fighter = fighters[index];
  setPanelRows(fighter, {});
  for (const std::string& text : rows) {
    const std::string bytes = sjis(text);
    if (bytes.size() != 2 * kColumns) throw std::length_error("a row holds 50 panels: " + text);
    PanelRow row{};
    for (int c = 0; c < kColumns; ++c) {
      const int code = elementCode(bytes.c_str() + 2 * c);
      if (code < 0) throw std::invalid_argument("not an element in row: " + text);
      row[c] = code;
    }
    addPanelRow(fighter, row);
  }
  // Sense follows the number of rows, so a status block expected after this call must show that
  // number.
  fighter.sense = static_cast<int32_t>(rows.size());
}

std::string MatchTest::panelAt(int index, int row, int column) const {
  return utf8(ElementNames[fighters[index].panelRows.at(row).at(column)]);
}

std::vector<std::string> MatchTest::gridOf(int index) const {
  std::vector<std::string> grid;
  for (size_t row = 0; row < fighters[index].panelRows.size(); ++row) {
    std::string text;
    for (int column = 0; column < kColumns; ++column) {
      text += panelAt(index, static_cast<int>(row), column);
    }
    grid.push_back(text);
  }
  return grid;
}

std::string MatchTest::play() {
  compileCosts(cat);
  playTurns(*match);
  return logText();
}

void MatchTest::startAndChoose(int32_t turn) {
  // Costs and effect keys are written as text by the tests, so they are compiled only once the
  // skills are complete.
  compileCosts(cat);
  // Jumps straight to the turn without playing earlier ones; the history holds only what the test
  // recorded itself.
  match->turn = turn;
  startTurn(fighters[0]);
  startTurn(fighters[1]);
  selectAction(cat, log, fighters[0], turn);
  selectAction(cat, log, fighters[1], turn);
}

void MatchTest::resolveLevel(int speedLevel) {
  // Modifiers must see the state before this level's effects. With 5 of 20 hp and a cure of 5, デス
  // reads 25%; after the cure it would read 50% and miss a threshold of 25.
  ModifierPass(*match, speedLevel);
  EffectPass(*match, speedLevel);
}

std::string MatchTest::logText() {
  // The log is closed before its memory is read, so call this after the last step that writes to
  // it.
  closeBattleLog(log);
  return utf8(log.memory);
}

// The converter the tests read and write with must agree with the bytes the
// program writes, or every expected log would be off.
TEST(MatchFixture, ConverterAgreesWithTheTextTable) {
  for (const jp::Text* text : jp::kAllTexts) {
    EXPECT_EQ(sjis(text->readable), text->sjis) << text->readable;
    EXPECT_EQ(utf8(text->sjis), text->readable);
  }
  // The second byte of 噂 equals an ASCII backslash, which shows whether the converter keeps
  // two-byte characters whole.
  EXPECT_EQ(sjis("噂"), "\x89\x5C");
}

}  // namespace match_test
