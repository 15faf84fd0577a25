// The buff keys acting on the user and the debuff keys acting on the target,
// over whole matches.

#include "effects/status_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/passes.h"
#include "catalogue/cost_compiler.h"
#include "combatants/skill_list.h"
#include "effects/acquisition.h"
#include "match_fixture.h"

namespace match_test {
namespace {

using StatusEffects = MatchTest;

// 魔王 is defeated earlier at the same level; its full recovery restores the
// hit points but not the flag, and the match ends after the level.
TEST_F(StatusEffects, FullRecoveryDoesNotUndoADefeat) {
  SkillDef& finisher = addSkill("必", "必殺");
  finisher.speed = 20;
  finisher.damage = 100;
  SkillDef& recovery = addSkill("快", "快癒");
  recovery.speed = 20;
  setText(recovery.buff, "快");
  setUpFighter(0, "勇者", 10, 1);
  give(0, finisher);
  setUpFighter(1, "魔王", 30, 1);
  give(1, recovery);

  const std::string expected =
      "===ターン1===\n"
      "勇者は必殺を使用した。\n"
      "魔王は快癒を使用した。\n"
      "残り行動権は0\n"
      "魔王に100点のダメージ\n"
      "残り行動権は0\n"
      "魔王は全回復した\n" +
      kEndLine + statusBlock("勇者", 10, 10, 1, 0, {"必殺"}) +
      statusBlock("魔王", 30, 30, 1, 0, {"快癒"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// 魔王 chose 遅撃 (slot 1 of 4) before 撹乱 reversed its list at level 30;
// at level 0 it still uses 遅撃, now slot 2, and that slot is the one its
// last use removes.
TEST_F(StatusEffects, DisruptKeepsAWaitingActionOnItsSkill) {
  SkillDef& disrupt = addSkill("撹", "撹乱");
  disrupt.speed = 30;
  setText(disrupt.debuff, "撹");
  disrupt.limited = 1;
  SkillDef& sealed = addSkill("封", "封印");
  sealed.maxuse = 0;
  SkillDef& late = addSkill("遅", "遅撃");
  late.damage = 2;
  late.limited = 1;
  SkillDef& spare = unpayable("予", "予備");
  spare.damage = 9;
  SkillDef& secret = unpayable("奥", "奥義");
  secret.damage = 9;

  setUpFighter(0, "勇者", 10, 1);
  give(0, disrupt);
  setUpFighter(1, "魔王", 10, 1);
  give(1, sealed);
  give(1, late);
  give(1, spare);
  give(1, secret);

  const std::string expected =
      "===ターン1===\n"
      "勇者は撹乱を使用した。\n"
      "残り行動権は0\n"
      "魔王のスキル順が反転\n"
      "魔王は遅撃を使用した。\n"
      "残り行動権は0\n"
      "勇者に2点のダメージ\n"
      "勇者 8 VS 魔王 10\n" +
      quietTurns(2, 50, "勇者 8 VS 魔王 10") + kEndLine + statusBlock("勇者", 8, 10, 1, 0, {}) +
      statusBlock("魔王", 10, 10, 1, 0, {"奥義", "予備", "封印"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// Reflected, 自縛's debuffs hit 勇者 itself: its list is reversed with the
// active slot following 自縛, so the rest of the text is still read from
// 自縛 and the poison lands on the new first slot, 回避.
TEST_F(StatusEffects, ReflectedDebuffsActOnTheUser) {
  SkillDef& bind = addSkill("縛", "自縛");
  bind.breflect = 1;
  setText(bind.debuff, "撹毒");
  bind.limited = 1;
  SkillDef& defend = unpayable("防", "防御");
  SkillDef& dodge = unpayable("避", "回避");
  setUpFighter(0, "勇者", 10, 1);
  give(0, bind);
  give(0, defend);
  give(0, dodge);
  setUpFighter(1, "魔王", 10, 1).mirrors = 1;

  const std::string expected =
      "===ターン1===\n"
      "魔王の反射が作動\n"
      "勇者は自縛を使用した。\n"
      "残り行動権は0\n"
      "勇者のスキル順が反転\n"
      "勇者の回避に毒を与えた。\n"
      "勇者 10 VS 魔王 10\n" +
      quietTurns(2, 50, "勇者 10 VS 魔王 10") + kEndLine +
      statusBlock("勇者", 10, 10, 1, 0, {"回避 毒", "防御"}) +
      statusBlock("魔王", 10, 10, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// The first 解 takes 結界, the maintained slot, away for good; the second
// finds nothing maintained.
TEST_F(StatusEffects, DispelWithAndWithoutAMaintainedSlot) {
  SkillDef& dispel = addSkill("解", "解呪");
  setText(dispel.debuff, "解解");
  dispel.limited = 1;
  SkillDef& shield = unpayable("盾", "盾");
  SkillDef& barrier = unpayable("結", "結界");
  setUpFighter(0, "勇者", 10, 1);
  give(0, dispel);
  setUpFighter(1, "魔王", 10, 2);
  give(1, shield);
  give(1, barrier, 1);

  const std::string expected =
      "===ターン1===\n"
      "勇者は解呪を使用した。\n"
      "残り行動権は0\n"
      "先頭の維持スキルを解除し、それを失わせた。\n"
      "スキルが維持されていなかった。\n"
      "勇者 10 VS 魔王 10\n" +
      quietTurns(2, 50, "勇者 10 VS 魔王 10") + kEndLine + statusBlock("勇者", 10, 10, 1, 0, {}) +
      statusBlock("魔王", 10, 10, 2, 0, {"盾"});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// 毒 lands on 魔王's first slot, 祈り, although 魔王 uses 瞑想 this turn;
// the poison is collected in turn 2, when 祈り is chosen.
TEST_F(StatusEffects, EnvenomPoisonsTheFirstSlotUntilItIsChosen) {
  SkillDef& fang = addSkill("牙", "毒牙");
  fang.speed = 10;
  setText(fang.debuff, "毒");
  fang.limited = 1;
  SkillDef& prayer = unpayable("祈", "祈り");
  prayer.limited = 1;
  SkillDef& meditation = addSkill("瞑", "瞑想");
  meditation.limited = 1;
  setUpFighter(0, "勇者", 10, 1);
  give(0, fang);
  setUpFighter(1, "魔王", 10, 1);
  give(1, prayer);
  give(1, meditation);
  setPanels(1, {panelRow("剣火", "剣")});

  const std::string expected =
      "===ターン1===\n"
      "勇者は毒牙を使用した。\n"
      "残り行動権は0\n"
      "魔王の祈りに毒を与えた。\n"
      "魔王は瞑想を使用した。\n"
      "残り行動権は0\n"
      "勇者 10 VS 魔王 10\n"
      "===ターン2===\n"
      "魔王は祈りを使用した。\n"
      "残り行動権は0\n"
      "魔王は毒で1点のHPを失った。\n"
      "勇者 10 VS 魔王 9\n" +
      quietTurns(3, 50, "勇者 10 VS 魔王 9") + kEndLine + statusBlock("勇者", 10, 10, 1, 0, {}) +
      statusBlock("魔王", 9, 10, 1, 1, {}, {panelRow("剣火", "剣")});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// Two 早 raise 勇者's moves from the next turn on; 惑 takes 魔王's one right
// of turn 2, so its 連打 waits for turn 3.
TEST_F(StatusEffects, HasteAndConfusionChangeLaterTurns) {
  SkillDef& haste = addSkill("加", "加速");
  setText(haste.buff, "早早");
  setText(haste.debuff, "惑");
  haste.limited = 1;
  SkillDef& flurry = addSkill("連", "連打");
  flurry.damage = 1;
  flurry.limited = 2;
  setUpFighter(0, "勇者", 10, 1);
  give(0, haste);
  setUpFighter(1, "魔王", 10, 1);
  give(1, flurry);

  const std::string expected =
      "===ターン1===\n"
      "勇者は加速を使用した。\n"
      "魔王は連打を使用した。\n"
      "残り行動権は0\n"
      "勇者の手数が増えた\n"
      "勇者の手数が増えた\n"
      "魔王は惑わされた。\n"
      "残り行動権は0\n"
      "勇者に1点のダメージ\n"
      "勇者 9 VS 魔王 10\n"
      "===ターン2===\n"
      "勇者 9 VS 魔王 10\n"
      "===ターン3===\n"
      "魔王は連打を使用した。\n"
      "残り行動権は0\n"
      "勇者に1点のダメージ\n"
      "勇者 8 VS 魔王 10\n" +
      quietTurns(4, 50, "勇者 8 VS 魔王 10") + kEndLine + statusBlock("勇者", 8, 10, 3, 0, {}) +
      statusBlock("魔王", 10, 10, 1, 0, {});
  EXPECT_TRUE(sameLog(play(), crlf(expected)));
}

// What a list looks like to the game: each slot's skill, poison and mark.
struct SlotView {
  int32_t skill;
  int32_t poison;
  int32_t kept;
  bool operator==(const SlotView&) const = default;
};
struct ListView {
  std::vector<SlotView> slots;
  int32_t activeSlot;
  bool operator==(const ListView&) const = default;
};
void PrintTo(const ListView& view, std::ostream* os) {
  *os << "active " << view.activeSlot << ":";
  for (const SlotView& s : view.slots) *os << " " << s.skill << "/" << s.poison << "/" << s.kept;
}

ListView viewOf(const Combatant& fighter) {
  ListView view{{}, fighter.activeSlot};
  for (const SkillSlot& s : fighter.slots) view.slots.push_back({s.skill, s.poison, s.kept});
  return view;
}

// The debuff keys done one at a time on a plain list: every 撹 a whole
// reversal, as the game describes them.
void applyOneByOne(ListView& list, const std::string& keys) {
  for (size_t p = 0; p < keys.size(); p += 3) {  // UTF-8: three bytes a key
    const std::string key = keys.substr(p, 3);
    if (key == "撹") {
      std::reverse(list.slots.begin(), list.slots.end());
      if (list.activeSlot != -1) {
        list.activeSlot = static_cast<int32_t>(list.slots.size()) - 1 - list.activeSlot;
      }
    } else if (key == "解") {
      const auto kept = std::find_if(list.slots.begin(), list.slots.end(),
                                     [](const SlotView& s) { return s.kept == 1; });
      if (kept == list.slots.end()) continue;
      const int32_t at = static_cast<int32_t>(kept - list.slots.begin());
      list.slots.erase(kept);
      if (list.activeSlot > at) --list.activeSlot;
    } else if (key == "毒" && !list.slots.empty()) {
      ++list.slots.front().poison;
    }
  }
}

// Runs of reversals are collapsed to their parity; whatever the keys around
// them, and with a slot acquired in front between two uses, the lists end as
// if every reversal had been done, on the opponent's list and (reflected) on
// the user's own, where the active slot must keep designating the user.
TEST_F(StatusEffects, CollapsedReversalsEqualReversalsOneByOne) {
  const std::string keyTexts[] = {
      "撹",         "撹撹",       repeat("撹", 49), repeat("撹", 48), "撹毒撹",
      "撹解撹撹毒", "毒撹撹撹解", "撹惑撹撹",       "解撹毒毒撹撹撹",
  };
  for (const std::string& keys : keyTexts) {
    for (const bool reflected : {false, true}) {
      SCOPED_TRACE(keys + (reflected ? " reflected" : ""));
      TearDown();
      SetUp();
      SkillDef& debuffer = addSkill("乱", "乱舞");
      setText(debuffer.debuff, keys);
      SkillDef& plain = addSkill("並", "並");
      SkillDef& guard = addSkill("守", "守り");
      setUpFighter(0, "勇者", 10, 1);
      setUpFighter(1, "魔王", 10, 1);
      for (int side = 0; side < 2; ++side) {
        give(side, plain);
        give(side, guard, 1);
        give(side, side == 0 ? debuffer : plain);
        give(side, guard, 1);
        give(side, plain);
        fighters[side].activeSlot = 2;
      }
      fighters[0].reflected = reflected;
      Combatant& target = fighters[reflected ? 0 : 1];
      compileCosts(cat);  // the step reads the keys as compiled

      ListView expected = viewOf(target);
      applyOneByOne(expected, keys);
      DebuffStep(useOf(*match, 0));
      EXPECT_EQ(viewOf(target), expected);

      acquireSkill(cat, target, sjis("並").c_str());
      expected.slots.insert(expected.slots.begin(), {indexOf(plain), 0, 0});
      ++expected.activeSlot;
      applyOneByOne(expected, keys);
      DebuffStep(useOf(*match, 0));
      EXPECT_EQ(viewOf(target), expected);
      if (reflected) {
        EXPECT_EQ(activeSkillSlot(fighters[0]).skill, indexOf(debuffer));
      }
    }
  }
}

}  // namespace
}  // namespace match_test
