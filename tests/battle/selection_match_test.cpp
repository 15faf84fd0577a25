// Action rights over whole turns: maintained skills cost a right at every
// turn start, and a side short of rights releases maintained skills behind
// the slot it wants.

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace match_test
