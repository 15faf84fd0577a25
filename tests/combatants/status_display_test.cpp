#include "combatants/status_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "catalogue/cost_compiler.h"
#include "catalogue/elements.h"
#include "catalogue/skill_table.h"
#include "catalogue_fixture.h"
#include "combatants/combatants_support.h"
#include "combatants/panel_grid.h"

namespace {

using StatusDisplay = CatalogueTest;

using combatants_test::readFile;
using combatants_test::setBytes;
using combatants_test::slotOf;
using combatants_test::toSjis;
using test_support::TempDir;

SkillSlot poisoned(int32_t skill, int32_t kept, int32_t poison) {
  SkillSlot slot = slotOf(skill, kept);
  slot.poison = poison;
  return slot;
}

PanelRow filledRow(int element) {
  PanelRow row;
  row.fill(element);
  return row;
}

// Codes 0 to 5 over and over, from column 0.
PanelRow cyclingRow() {
  PanelRow row;
  for (int c = 0; c < kColumns; ++c) row[c] = c % kElementCount;
  return row;
}

PanelRow whiteRowWithEnds() {
  PanelRow row = filledRow(White);
  row[0] = Sword;
  row[kColumns - 1] = Wind;
  return row;
}

struct StatusCase {
  const char* label;
  const char* name;  // UTF-8
  int32_t hp, maxHp, moves, sense;
  std::vector<SkillSlot> slots;
  std::vector<PanelRow> rows;
  int32_t rumors, mirrors;
  const char* expected;  // UTF-8, line ends as written to the file
};

// Skill 0 is 火の玉, skill 1 鉄壁, skill 2 Plain, skill 3 a name of two lines.
const StatusCase kStatusCases[] = {
    {"kept and poisoned slots, rumors and mirrors, negative hp",
     "勇者",
     -3,
     20,
     2,
     2,
     {poisoned(0, 0, 0), poisoned(1, 1, 2), poisoned(2, 0, 3), poisoned(0, 1, 0),
      poisoned(2, 0, -1)},
     {cyclingRow(), whiteRowWithEnds()},
     1,
     2,
     "名前:勇者\r\n"
     "HP:-3/20  手数:2 感性:2\r\n"
     "スキル\r\n"
     "火の玉\r\n"
     "[鉄壁 毒 毒]\r\n"
     "Plain 毒 毒 毒\r\n"
     "[火の玉]\r\n"
     "Plain\r\n"
     "剣火水地風白剣火水地風白剣火水地風白剣火水地風白剣火水地風白剣火水地風白剣火水地風白剣火水地"
     "風白剣火\r\n"
     "剣白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白白"
     "白白白風\r\n"
     "噂鏡鏡\r\n"
     "\r\n"},
    {"no skills, no rows, no charges",
     "Nobody",
     0,
     10,
     1,
     0,
     {},
     {},
     0,
     0,
     "名前:Nobody\r\n"
     "HP:0/10  手数:1 感性:0\r\n"
     "スキル\r\n"
     "\r\n"
     "\r\n"},
    {"no skills straight before the panels, two mirrors",
     "魔王",
     5,
     5,
     0,
     1,
     {},
     {filledRow(Water)},
     0,
     2,
     "名前:魔王\r\n"
     "HP:5/5  手数:0 感性:1\r\n"
     "スキル\r\n"
     "水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水水"
     "水水水水\r\n"
     "鏡鏡\r\n"
     "\r\n"},
    {"the 32-bit limits",
     "x",
     INT_MIN,
     INT_MAX,
     INT_MIN,
     0,
     {poisoned(2, 0, 0)},
     {},
     3,
     0,
     "名前:x\r\n"
     "HP:-2147483648/2147483647  手数:-2147483648 感性:0\r\n"
     "スキル\r\n"
     "Plain\r\n"
     "噂噂噂\r\n"
     "\r\n"},
    {"line feeds in the names",
     "上\n下",
     1,
     1,
     1,
     0,
     {poisoned(3, 1, 1)},
     {},
     0,
     0,
     "名前:上\r\n下\r\n"
     "HP:1/1  手数:1 感性:0\r\n"
     "スキル\r\n"
     "[二\r\n行 毒]\r\n"
     "\r\n"
     "\r\n"},
};

// A log that goes nowhere counts the block's lines without writing it: the
// count must be the line feeds of the block a file would get, which bound
// the match alike for every kind of log.
TEST_F(StatusDisplay, WritesTheBlockByteForByte) {
  resetCatalogue(4);
  setBytes(SkillTable[0].name, toSjis("火の玉"));
  setBytes(SkillTable[1].name, toSjis("鉄壁"));
  setBytes(SkillTable[2].name, "Plain");
  setBytes(SkillTable[3].name, toSjis("二\n行"));
  // The shortname is not what the block shows.
  setBytes(SkillTable[0].shortname, toSjis("火"));
  compileCosts(cat);  // measures the names, as for a match

  for (const StatusCase& c : kStatusCases) {
    SCOPED_TRACE(c.label);
    BattleLog log;
    openMemoryLog(log);

    Combatant fighter;
    setBytes(fighter.name, toSjis(c.name));
    fighter.nameMeasure = measureText(fighter.name);
    fighter.hp = c.hp;
    fighter.maxHp = c.maxHp;
    fighter.moves = c.moves;
    fighter.sense = c.sense;
    fighter.slots = c.slots;
    setPanelRows(fighter, c.rows);
    fighter.rumors = c.rumors;
    fighter.mirrors = c.mirrors;
    printStatus(log, cat, fighter);
    BattleLog nowhere;
    printStatus(nowhere, cat, fighter);

    ASSERT_TRUE(closeBattleLog(log));
    EXPECT_EQ(log.memory, toSjis(c.expected));
    const std::string expected = c.expected;
    EXPECT_EQ(log.lines, std::count(expected.begin(), expected.end(), '\n'));
    EXPECT_EQ(nowhere.lines, log.lines);
  }
}

}  // namespace
