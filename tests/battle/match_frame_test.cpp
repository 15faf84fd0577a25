// The frame of a match: fifty turns when nobody falls, and turns that must
// end even when a catalogue would keep them going for ever.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/match.h"
#include "catalogue/elements.h"
#include "match_fixture.h"

namespace match_test {
namespace {

using MatchFrame = MatchTest;

// Nothing is ever payable: a 火 cost over a grid without 火, a skill of level
// 3 and one with no uses per turn. Every turn is its header and result line.
TEST_F(MatchFrame, RunsAllFiftyTurnsWhenNothingIsPayable) {
  SkillDef& arrow = addSkill("矢", "火の矢");
  arrow.level = 1;
  setText(arrow.cost[0], "火");
  arrow.damage = 5;
  SkillDef& forbidden = addSkill("禁", "禁呪");
  forbidden.level = 3;
  forbidden.damage = 5;
  SkillDef& sealed = addSkill("封", "封印");
  sealed.maxuse = 0;
  sealed.damage = 5;

  setUpFighter(0, "勇者", 10, 1);
  give(0, arrow);
  setPanels(0, {panelRow("", "水")});
  setUpFighter(1, "魔王", 20, 2);
  give(1, forbidden);
  give(1, sealed);

  const std::string expected = quietTurns(1, 50, "勇者 10 VS 魔王 20") + kEndLine +
                               statusBlock("勇者", 10, 10, 1, 1, {"火の矢"}, {panelRow("", "水")}) +
                               statusBlock("魔王", 20, 20, 2, 0, {"禁呪", "封印"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// A maintained skill that acquires itself: every use puts a fresh copy in
// front, and the next selection pays for it by releasing the copy just
// maintained. Only the bound of the slot list stops the turn; later turns
// find the front copy maintained and nothing behind it to release.
TEST_F(MatchFrame, SelfAcquiringSkillStopsAtTheSlotBound) {
  SkillDef& clone = addSkill("分", "分身");
  clone.keep = 1;
  setText(clone.getskill, "分");
  setUpFighter(0, "勇者", 10, 1);
  give(0, clone);
  setUpFighter(1, "魔王", 10, 1);

  // With a full list the turn would end by itself one cycle later; the
  // cycle bound may stop it there first, with the same log.
  static_assert(kMaxSlots <= kMaxSelectionCycles);
  const int cycles = kMaxSlots;
  std::string turnOne = "===ターン1===\n";
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    if (cycle > 1) {
      turnOne += "分身を使いたいが行動権が足りない。\n";
      turnOne += "勇者は分身の維持を解除して行動権を回復\n";
    }
    turnOne += "勇者は分身を使用した。\n残り行動権は0\n";
    // The list holds as many slots as cycles ran; a full list takes no more.
    if (cycle < kMaxSlots) turnOne += "勇者は分身を取得した\n";
    turnOne += "維持した。\n";
  }
  turnOne += "勇者 10 VS 魔王 10\n";

  std::vector<std::string> skills(static_cast<size_t>(cycles), "分身");
  skills.front() = "[分身]";
  const std::string expected = turnOne + quietTurns(2, 50, "勇者 10 VS 魔王 10") + kEndLine +
                               statusBlock("勇者", 10, 10, 1, 0, skills) +
                               statusBlock("魔王", 10, 10, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
  EXPECT_EQ(static_cast<int>(fighters[0].slots.size()), kMaxSlots);
}

// Each side reverses the other's list with every use, so the slot it
// maintained this cycle lands behind a slot it can choose next cycle, and
// releasing it pays for that choice. The list never grows; only the bound on
// selection cycles ends the turn. Poison on every slot counts the choices.
TEST_F(MatchFrame, SelectionCyclesOfATurnAreBounded) {
  SkillDef& loop = addSkill("環", "連環");
  loop.keep = 1;
  loop.maxuse = 1000000;
  setText(loop.debuff, "撹");
  for (int i = 0; i < 2; ++i) {
    setUpFighter(i, i == 0 ? "勇者" : "魔王", 10, 1);
    give(i, loop).poison = 1;
    give(i, loop).poison = 1;
  }

  std::string turnOne = "===ターン1===\n";
  for (int cycle = 1; cycle <= kMaxSelectionCycles; ++cycle) {
    if (cycle > 1) {
      turnOne += "連環を使いたいが行動権が足りない。\n勇者は連環の維持を解除して行動権を回復\n";
      turnOne += "連環を使いたいが行動権が足りない。\n魔王は連環の維持を解除して行動権を回復\n";
    }
    turnOne += "勇者は連環を使用した。\n魔王は連環を使用した。\n";
    turnOne += "残り行動権は0\n魔王のスキル順が反転\n維持した。\n";
    turnOne += "残り行動権は0\n勇者のスキル順が反転\n維持した。\n";
  }
  const std::string poison = std::to_string(kMaxSelectionCycles);
  const std::string hpLeft = std::to_string(10 - kMaxSelectionCycles);
  turnOne += "勇者は毒で" + poison + "点のHPを失った。\n";
  turnOne += "魔王は毒で" + poison + "点のHPを失った。\n";
  turnOne += "勇者 " + hpLeft + " VS 魔王 " + hpLeft + "\n";

  // After an even number of cycles the unmaintained copy stands in front.
  static_assert(kMaxSelectionCycles % 2 == 0);
  const std::string expected =
      turnOne + kEndLine +
      statusBlock("勇者", 10 - kMaxSelectionCycles, 10, 1, 0, {"連環 毒", "[連環 毒]"}) +
      statusBlock("魔王", 10 - kMaxSelectionCycles, 10, 1, 0, {"連環 毒", "[連環 毒]"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

}  // namespace
}  // namespace match_test
