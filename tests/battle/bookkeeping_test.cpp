// The close of a resolved use: what is maintained, what is counted for which
// skill, and what a limited skill's last use takes from the list.

#include "battle/bookkeeping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "match_fixture.h"

namespace match_test {
namespace {

using match_test::PrintTo;

// A slot as the list holds it after the use: its catalogue skill and kept flag.
struct SlotAfter {
  int32_t skill;
  int32_t kept;

  bool operator==(const SlotAfter&) const = default;
};

struct FinishCase {
  const char* label;
  int32_t limited;  // of 魔弾, the skill used
  int32_t keep;
  std::vector<SlotAfter> slotsAfter;  // 魔弾 is skill 0, 斬撃 behind it skill 1
  std::string log;
};

const FinishCase kFinishCases[] = {
    // 斬撃 moves into the erased slot's place; the use is 魔弾's all the same.
    {"TheLastLimitedUseIsCountedForItselfAndLeaves", 1, 0, {{1, 0}}, ""},
    {"ALimitedUseWithMoreLeftStays", 2, 0, {{0, 0}, {1, 0}}, ""},
    {"AnUnlimitedSkillStays", 0, 0, {{0, 0}, {1, 0}}, ""},
    {"AMaintainedSkillIsKept", 0, 1, {{0, 1}, {1, 0}}, "維持した。\n"},
    {"TheLastUseOfAMaintainedSkillLeavesToo", 1, 1, {{1, 0}}, "維持した。\n"},
};

class FinishAction : public MatchTest, public ::testing::WithParamInterface<FinishCase> {};

// 勇者 uses 魔弾 in turn 3, column 2, with 斬撃 behind it.
TEST_P(FinishAction, CountsTheUseForTheSkillUsed) {
  const FinishCase& c = GetParam();
  SkillDef& bolt = addSkill("弾", "魔弾");
  bolt.limited = c.limited;
  bolt.keep = c.keep;
  const SkillDef& slash = addSkill("斬", "斬撃");
  setUpFighter(0, "勇者", 10, 1);
  give(0, bolt);
  give(0, slash);
  setUpFighter(1, "魔王", 10, 1);
  startAndChoose(3);
  ASSERT_EQ(fighters[0].activeSlot, 0);

  finishAction(*match, 0);
  const int32_t used = indexOf(bolt);
  const int32_t behind = indexOf(slash);
  EXPECT_EQ(match->history.columns[0][used], uint64_t{1} << 2);
  EXPECT_EQ(match->history.columns[0][behind], 0u);
  EXPECT_EQ(match->figures[0][used].uses, 1);
  EXPECT_EQ(match->figures[0][behind].uses, 0);
  EXPECT_EQ(fighters[0].activeSlot, -1);
  std::vector<SlotAfter> slots;
  for (const SkillSlot& slot : fighters[0].slots) slots.push_back({slot.skill, slot.kept});
  EXPECT_EQ(slots, c.slotsAfter);
  // The record of maintained positions follows the list, an erased slot included.
  std::vector<int32_t> keptPositions;
  for (size_t i = 0; i < c.slotsAfter.size(); ++i) {
    if (c.slotsAfter[i].kept == 1) keptPositions.push_back(static_cast<int32_t>(i));
  }
  EXPECT_EQ(fighters[0].keptSlots, keptPositions);
  EXPECT_TRUE(sameLog(logText(), crlf(c.log)));
}

INSTANTIATE_TEST_SUITE_P(Uses, FinishAction, ::testing::ValuesIn(kFinishCases),
                         caseName<FinishCase>);

}  // namespace
}  // namespace match_test
