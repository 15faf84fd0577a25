// Skill acquisition: acquired skills go to the front of the user's list.

#include <gtest/gtest.h>

#include <string>

#include "combatants/skill_list.h"
#include "match_fixture.h"

namespace match_test {
namespace {

using Acquisition = MatchTest;

// 召喚 grants 火炎 (the token 無 names no skill and adds nothing). 火炎 stands
// first and is chosen in the next selection cycle of the same turn; 召喚's
// last use removes 召喚 itself, not the slot put in front of it.
TEST_F(Acquisition, AcquiredSkillIsChosenInALaterCycleOfTheTurn) {
  SkillDef& summon = addSkill("召", "召喚");
  setText(summon.getskill, "炎無");
  summon.limited = 1;
  SkillDef& flame = addSkill("炎", "火炎");
  flame.damage = 3;
  flame.limited = 1;
  setUpFighter(0, "勇者", 10, 2);
  give(0, summon);
  setUpFighter(1, "魔王", 30, 1);

  const std::string expected =
      "===ターン1===\n"
      "勇者は召喚を使用した。\n"
      "残り行動権は1\n"
      "勇者は火炎を取得した\n"
      "勇者は火炎を使用した。\n"
      "残り行動権は0\n"
      "魔王に3点のダメージ\n"
      "勇者 10 VS 魔王 27\n" +
      quietTurns(2, 50, "勇者 10 VS 魔王 27") + kEndLine + statusBlock("勇者", 10, 10, 2, 0, {}) +
      statusBlock("魔王", 27, 30, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// The slot list is bounded: at kMaxSlots nothing more is added.
TEST_F(Acquisition, FullSlotListTakesNoMore) {
  SkillDef& flame = addSkill("炎", "火炎");
  Combatant& fighter = setUpFighter(0, "勇者", 10, 1);
  for (int i = 0; i < kMaxSlots - 1; ++i) give(0, flame);
  fighter.activeSlot = 3;
  const std::string token = sjis("炎");

  EXPECT_EQ(acquireSkill(cat, fighter, token.c_str()), indexOf(flame));
  EXPECT_EQ(fighter.slots.size(), static_cast<size_t>(kMaxSlots));
  EXPECT_EQ(fighter.activeSlot, 4);

  EXPECT_EQ(acquireSkill(cat, fighter, token.c_str()), -1);
  EXPECT_EQ(fighter.slots.size(), static_cast<size_t>(kMaxSlots));
  EXPECT_EQ(fighter.activeSlot, 4);
}

}  // namespace
}  // namespace match_test
