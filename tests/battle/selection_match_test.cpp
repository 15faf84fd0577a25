// Action rights over whole turns: maintained skills cost a right at every
// turn start, and a side short of rights releases maintained skills behind
// the slot it wants.

#include <gtest/gtest.h>

#include <string>

#include "battle/selection.h"
#include "battle/turn_start.h"
#include "combatants/panel_grid.h"
#include "combatants/skill_list.h"
#include "match_fixture.h"

namespace match_test {
namespace {

using SelectionMatch = MatchTest;

// 勇者 starts at 2 - 3 = -1 rights. Its first payable slot is 連打 at index 2;
// the maintained slots behind it are released from the back, each release
// with both messages and a fresh scan, until 連打 can be paid. 鉄壁 in front
// stays maintained. 魔王 starts at 0 rights with its only maintained slot in
// front of 魔弾: it takes no action and writes nothing, every turn.
TEST_F(SelectionMatch, ReleasesMaintainedSlotsBehindFromTheBack) {
  SkillDef& wall = unpayable("鉄", "鉄壁");
  SkillDef& sealed = addSkill("封", "封印技");
  sealed.maxuse = 0;
  SkillDef& flurry = addSkill("連", "連打");
  flurry.damage = 1;
  flurry.limited = 1;
  SkillDef& barrier = unpayable("結", "結界");
  SkillDef& shield = unpayable("障", "障壁");
  SkillDef& dark = unpayable("魔", "魔壁");
  SkillDef& bolt = addSkill("弾", "魔弾");
  bolt.damage = 5;

  setUpFighter(0, "勇者", 10, 2);
  give(0, wall, 1);
  give(0, sealed);
  give(0, flurry);
  give(0, barrier, 1);
  give(0, shield, 1);
  setUpFighter(1, "魔王", 10, 1);
  give(1, dark, 1);
  give(1, bolt);

  const std::string expected =
      "===ターン1===\n"
      "連打を使いたいが行動権が足りない。\n"
      "勇者は障壁の維持を解除して行動権を回復\n"
      "連打を使いたいが行動権が足りない。\n"
      "勇者は結界の維持を解除して行動権を回復\n"
      "勇者は連打を使用した。\n"
      "残り行動権は0\n"
      "魔王に1点のダメージ\n"
      "勇者 10 VS 魔王 9\n" +
      quietTurns(2, 50, "勇者 10 VS 魔王 9") + kEndLine +
      statusBlock("勇者", 10, 10, 2, 0, {"[鉄壁]", "封印技", "結界", "障壁"}) +
      statusBlock("魔王", 9, 10, 1, 0, {"[魔壁]", "魔弾"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// From turn 2 on the maintained 加護 takes one of the two rights, so 斬撃
// leaves none behind.
TEST_F(SelectionMatch, MaintainedSkillCostsARightAtEveryTurnStart) {
  SkillDef& blessing = addSkill("護", "加護");
  blessing.keep = 1;
  SkillDef& slash = addSkill("斬", "斬撃");
  slash.damage = 1;
  setUpFighter(0, "勇者", 10, 2);
  give(0, blessing);
  give(0, slash);
  setUpFighter(1, "魔王", 3, 1);

  const std::string expected =
      "===ターン1===\n"
      "勇者は加護を使用した。\n"
      "残り行動権は1\n"
      "維持した。\n"
      "勇者は斬撃を使用した。\n"
      "残り行動権は0\n"
      "魔王に1点のダメージ\n"
      "勇者 10 VS 魔王 2\n"
      "===ターン2===\n"
      "勇者は斬撃を使用した。\n"
      "残り行動権は0\n"
      "魔王に1点のダメージ\n"
      "勇者 10 VS 魔王 1\n"
      "===ターン3===\n"
      "勇者は斬撃を使用した。\n"
      "残り行動権は0\n"
      "魔王に1点のダメージ\n" +
      kEndLine + statusBlock("勇者", 10, 10, 2, 0, {"[加護]", "斬撃"}) +
      statusBlock("魔王", 0, 3, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// A selection goes on from the slot chosen last, so every change that can
// make a slot in front of it choosable again within the turn must be seen.
// 勇者's list is [構え (maintained), 白撃 (costs 白), 単発 (once a turn),
// 連発]; on 剣 panels the first two choices are 単発 at 2, then 連発 at 3.
struct ChoosableAgainCase {
  const char* label;
  void (*change)(const Catalogue& catalogue, Combatant& fighter, int32_t& turn);
  int32_t slot;       // the slot the next selection chooses
  const char* skill;  // its skill's name
};

using match_test::PrintTo;

class ChoosableAgain : public MatchTest,
                       public ::testing::WithParamInterface<ChoosableAgainCase> {};

TEST_P(ChoosableAgain, TheNextSelectionSeesTheChange) {
  const ChoosableAgainCase& c = GetParam();
  addSkill("構", "構え");
  SkillDef& white = addSkill("白", "白撃");
  white.level = 1;
  setText(white.cost[0], "白");
  addSkill("単", "単発").maxuse = 1;
  addSkill("連", "連発").maxuse = 9;
  addSkill("先", "先手");
  Combatant& fighter = setUpFighter(0, "勇者", 10, 9);
  give(0, cat.SkillTable[0], 1);
  for (int skill = 1; skill <= 3; ++skill) give(0, cat.SkillTable[skill]);
  setPanels(0, {panelRow("", "剣")});
  setUpFighter(1, "魔王", 10, 0);

  int32_t turn = 2;
  startAndChoose(turn);
  ASSERT_EQ(fighter.activeSlot, 2);
  selectAction(cat, log, fighter, turn);
  ASSERT_EQ(fighter.activeSlot, 3);

  c.change(cat, fighter, turn);
  selectAction(cat, log, fighter, turn);
  ASSERT_EQ(fighter.activeSlot, c.slot);
  if (c.slot >= 0) {
    EXPECT_EQ(utf8(cat.SkillTable[activeSkillSlot(fighter).skill].name), c.skill);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoosableAgain,
    ::testing::Values(
        ChoosableAgainCase{"NothingChanged", [](const Catalogue&, Combatant&, int32_t&) {}, 3,
                           "連発"},
        ChoosableAgainCase{
            "ReleaseInFront",
            [](const Catalogue&, Combatant& f, int32_t&) { setKept(f, f.slots[0], 0); }, 0, "構え"},
        ChoosableAgainCase{
            "FirstWhitePanelInTheColumn",
            [](const Catalogue&, Combatant& f, int32_t& turn) { setPanel(f, 0, turn - 1, White); },
            1, "白撃"},
        ChoosableAgainCase{
            "WhitePanelInTheNextColumnOnly",
            [](const Catalogue&, Combatant& f, int32_t& turn) { setPanel(f, 0, turn, White); }, 3,
            "連発"},
        ChoosableAgainCase{"SlotAcquiredInFront",
                           [](const Catalogue& cat, Combatant& f, int32_t&) {
                             acquireSkill(cat, f, cat.SkillTable[4].shortname);
                           },
                           0, "先手"},
        ChoosableAgainCase{"Reversal",
                           [](const Catalogue&, Combatant& f, int32_t&) { reverseSlots(f); }, 0,
                           "連発"},
        // 構え leaves: 単発 is spent, so 連発, now at 2.
        ChoosableAgainCase{"RemovalInFront",
                           [](const Catalogue&, Combatant& f, int32_t&) { releaseFirstKept(f); }, 2,
                           "連発"},
        // 連発 at 3 goes: nothing behind 単発 is left to choose.
        ChoosableAgainCase{"RemovalOfTheSlotChosenLast",
                           [](const Catalogue&, Combatant& f, int32_t&) {
                             f.activeSlot = 3;
                             eraseActiveSlot(f);
                           },
                           -1, ""},
        ChoosableAgainCase{"NextTurn",
                           [](const Catalogue&, Combatant& f, int32_t& turn) {
                             startTurn(f);
                             ++turn;
                           },
                           2, "単発"}),
    caseName<ChoosableAgainCase>);

}  // namespace
}  // namespace match_test
