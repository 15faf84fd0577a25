// Poison collected by choices during a turn is taken at its end, before the
// result line; a side brought to 0 or below by it ends the match.

#include <gtest/gtest.h>

#include <string>

#include "match_fixture.h"

namespace match_test {
namespace {

using PoisonMatch = MatchTest;

// 祈り carries two counters and is chosen twice a turn (4 a turn); 瞑想
// carries one and is chosen once. In turn 3 both fall to poison: both lines,
// then the result line with the hit points as they are, then the end.
TEST_F(PoisonMatch, PoisonIsTakenAtTurnEndAndCanDefeatBothSides) {
  SkillDef& prayer = addSkill("祈", "祈り");
  prayer.maxuse = 2;
  SkillDef& meditation = addSkill("瞑", "瞑想");
  setUpFighter(0, "勇者", 10, 2);
  give(0, prayer).poison = 2;
  setUpFighter(1, "魔王", 3, 1);
  give(1, meditation).poison = 1;

  const std::string turnBody =
      "勇者は祈りを使用した。\n"
      "魔王は瞑想を使用した。\n"
      "残り行動権は1\n"
      "残り行動権は0\n"
      "勇者は祈りを使用した。\n"
      "残り行動権は0\n"
      "勇者は毒で4点のHPを失った。\n"
      "魔王は毒で1点のHPを失った。\n";
  const std::string expected = "===ターン1===\n" + turnBody + "勇者 6 VS 魔王 2\n" +
                               "===ターン2===\n" + turnBody + "勇者 2 VS 魔王 1\n" +
                               "===ターン3===\n" + turnBody + "勇者 -2 VS 魔王 0\n" + kEndLine +
                               statusBlock("勇者", -2, 10, 2, 0, {"祈り 毒 毒"}) +
                               statusBlock("魔王", 0, 3, 1, 0, {"瞑想 毒"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

}  // namespace
}  // namespace match_test
