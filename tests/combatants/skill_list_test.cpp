#include "combatants/skill_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/japanese_text.h"
#include "catalogue/skill_table.h"
#include "combatants/combatants_support.h"

namespace {

using combatants_test::setText;
using combatants_test::slotOf;
using combatants_test::toSjis;

const std::string kFire = jp::kFireName.sjis;
const std::string kWater = jp::kWaterName.sjis;
const std::string kEarth = jp::kEarthName.sjis;
const std::string kWind = jp::kWindName.sjis;

std::vector<int32_t> skillsOf(const Combatant& fighter) {
  std::vector<int32_t> skills;
  for (const SkillSlot& slot : fighter.slots) skills.push_back(slot.skill);
  return skills;
}

std::vector<int32_t> keptOf(const Combatant& fighter) {
  std::vector<int32_t> kept;
  for (const SkillSlot& slot : fighter.slots) kept.push_back(slot.kept);
  return kept;
}

// A combatant owning one slot per listed skill, in that order.
Combatant owning(const std::vector<int32_t>& skills, int32_t activeSlot) {
  Combatant fighter;
  for (int32_t skill : skills) fighter.slots.push_back(slotOf(skill));
  fighter.activeSlot = activeSlot;
  return fighter;
}

// Catalogue of the learning tests: skills 0 and 2 share the shortname 火.
void learningCatalogue() {
  combatants_test::resetCatalogue(4);
  const std::string shortnames[] = {kFire, kWater, kFire, kEarth};
  std::string index;
  for (int j = 0; j < 4; ++j) {
    setText(SkillTable[j].shortname, shortnames[j]);
    index += shortnames[j];
  }
  std::memcpy(ShortnameIndex, index.data(), index.size());
}

struct LearningCase {
  const char* label;
  std::string shortnames;
  std::vector<int32_t> skills;
};

const LearningCase kLearningCases[] = {
    {"no shortnames", "", {}},
    {"a shared shortname gives a slot per skill", kFire, {0, 2}},
    {"slots follow the tokens", kWater + kFire, {1, 0, 2}},
    {"a token twice gives two slots", kWater + kWater, {1, 1}},
    {"a token naming no skill is skipped", kWind + kEarth + kWind, {3}},
    {"a byte cut off by the end names nothing", kWater + kFire.substr(0, 1), {1}},
    {"a single byte shifts every later token", "x" + kWater, {}},
};

TEST(InitCombatant, LearnsEveryIndexMatchOfEveryToken) {
  learningCatalogue();
  for (const LearningCase& c : kLearningCases) {
    SCOPED_TRACE(c.label);
    Combatant fighter;
    initCombatant(fighter, 10, 1, 1, "x", c.shortnames.c_str());
    EXPECT_EQ(skillsOf(fighter), c.skills);
  }
}

TEST(InitCombatant, LooksUpTheIndexNotTheShortnameField) {
  // Skill 1's shortname of four bytes shifts the index: 水 now stands at the
  // places of skills 1 and 2, and 地 at that of skill 3, beyond the catalogue.
  combatants_test::resetCatalogue(3);
  const std::string index = kFire + kWater + kWater + kEarth;
  std::memcpy(ShortnameIndex, index.data(), index.size());
  setText(SkillTable[2].shortname, kEarth);

  Combatant fighter;
  initCombatant(fighter, 10, 1, 1, "x", (kWater + kEarth).c_str());
  EXPECT_EQ(skillsOf(fighter), (std::vector<int32_t>{1, 2}));
}

TEST(InitCombatant, FillsTheRecordAndLeavesActiveSlotAndLogAlone) {
  learningCatalogue();
  SkillTable[1].maxuse = 3;
  SkillTable[1].limited = 2;
  BattleLog log;
  Combatant fighter;
  fighter.log = &log;
  fighter.activeSlot = 7;
  fighter.actionDebt = 4;
  fighter.rumors = 3;
  fighter.mirrors = 2;
  fighter.defeated = true;
  const std::string name = toSjis("勇者") + std::string(kMaxTextBytes - 4, 'n');

  initCombatant(fighter, -30, 2, 4, name.c_str(), kWater.c_str());

  EXPECT_EQ(fighter.hp, -30);
  EXPECT_EQ(fighter.maxHp, -30);
  EXPECT_EQ(fighter.moves, 2);
  EXPECT_EQ(fighter.sense, 4);
  EXPECT_EQ(std::string(fighter.name), name);
  EXPECT_FALSE(fighter.defeated);
  EXPECT_EQ(fighter.actionDebt, 0);
  EXPECT_EQ(fighter.rumors, 0);
  EXPECT_EQ(fighter.mirrors, 0);
  EXPECT_EQ(fighter.activeSlot, 7);
  EXPECT_EQ(fighter.log, &log);
  ASSERT_EQ(fighter.slots.size(), 1u);
  const SkillSlot& slot = fighter.slots[0];
  EXPECT_EQ(slot.skill, 1);
  EXPECT_EQ(slot.usesPerTurn, 3);
  EXPECT_EQ(slot.usesLeft, 2);
  EXPECT_EQ(slot.poison, 0);
  EXPECT_EQ(slot.usedThisTurn, 0);
  EXPECT_EQ(slot.kept, 0);
}

// Catalogue of the acquisition tests: 火 twice (skills 0 and 3), a
// four-byte shortname and 風 beyond the end of the catalogue. The index is
// left empty, since acquisition compares the shortname fields.
class AcquireSkillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    combatants_test::resetCatalogue(4);
    const std::string shortnames[] = {kFire, kWater + kWater, kWater, kFire, kWind};
    for (int j = 0; j < 5; ++j) setText(SkillTable[j].shortname, shortnames[j]);
    SkillTable[0].maxuse = 2;
    SkillTable[0].limited = 5;
  }
};

TEST_F(AcquireSkillTest, AddsTheFirstWholeMatchInFront) {
  struct Step {
    std::string token;
    int result;
    std::vector<int32_t> skills;
    int32_t activeSlot;
  };
  const Step steps[] = {
      {kWater, 2, {2, 3, 0}, 2},
      {kFire, 0, {0, 2, 3, 0}, 3},               // the first of two, though owned already
      {kWater + kWater, 1, {1, 0, 2, 3, 0}, 4},  // four bytes compared whole
      {kWind, -1, {1, 0, 2, 3, 0}, 4},           // beyond the catalogue's count
      {kWater.substr(0, 1), -1, {1, 0, 2, 3, 0}, 4},
      {kWater + kWater + kWater, -1, {1, 0, 2, 3, 0}, 4},
      {kEarth, -1, {1, 0, 2, 3, 0}, 4},
  };
  Combatant fighter = owning({3, 0}, 1);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.token);
    EXPECT_EQ(acquireSkill(fighter, step.token.c_str()), step.result);
    EXPECT_EQ(skillsOf(fighter), step.skills);
    EXPECT_EQ(fighter.activeSlot, step.activeSlot);
  }
  const SkillSlot& fire = fighter.slots[1];
  EXPECT_EQ(fire.usesPerTurn, 2);
  EXPECT_EQ(fire.usesLeft, 5);
  EXPECT_EQ(fire.kept, 0);
  EXPECT_EQ(fire.poison, 0);
}

TEST_F(AcquireSkillTest, AFullListTakesNoMore) {
  Combatant fighter = owning(std::vector<int32_t>(kMaxSlots, 3), 0);
  EXPECT_EQ(acquireSkill(fighter, kFire.c_str()), -1);
  EXPECT_EQ(fighter.slots.size(), static_cast<size_t>(kMaxSlots));
  EXPECT_EQ(fighter.activeSlot, 0);
}

struct ConsumeCase {
  int32_t usesLeft;
  bool removed;
  int32_t usesLeftAfter;
};

const ConsumeCase kConsumeCases[] = {
    {1, true, 0},   {2, false, 1},   {-1, false, -1},
    {0, false, -1}, {-5, false, -6}, {INT_MIN, false, INT_MIN},
};

TEST(ConsumeUse, CountsDownAndRemovesAtZero) {
  for (const ConsumeCase& c : kConsumeCases) {
    SCOPED_TRACE(c.usesLeft);
    Combatant fighter = owning({0, 1, 2}, 1);
    fighter.slots[1].usesLeft = c.usesLeft;
    consumeUse(fighter);
    EXPECT_EQ(fighter.activeSlot, 1);
    if (c.removed) {
      EXPECT_EQ(skillsOf(fighter), (std::vector<int32_t>{0, 2}));
    } else {
      EXPECT_EQ(skillsOf(fighter), (std::vector<int32_t>{0, 1, 2}));
      EXPECT_EQ(fighter.slots[1].usesLeft, c.usesLeftAfter);
    }
  }
}

TEST(ConsumeUse, ASlotOfTwoUsesGoesAfterTheSecond) {
  Combatant fighter = owning({0, 1}, 0);
  fighter.slots[0].usesLeft = 2;
  consumeUse(fighter);
  EXPECT_EQ(skillsOf(fighter), (std::vector<int32_t>{0, 1}));
  consumeUse(fighter);
  EXPECT_EQ(skillsOf(fighter), (std::vector<int32_t>{1}));
}

TEST(EraseActiveSlot, RemovesOnlyTheActiveSlot) {
  for (int32_t active : {0, 1, 2}) {
    SCOPED_TRACE(active);
    Combatant fighter = owning({10, 11, 12}, active);
    eraseActiveSlot(fighter);
    std::vector<int32_t> expected = {10, 11, 12};
    expected.erase(expected.begin() + active);
    EXPECT_EQ(skillsOf(fighter), expected);
    EXPECT_EQ(fighter.activeSlot, active);
  }
}

struct ReleaseCase {
  const char* label;
  std::vector<int32_t> kept;  // slot i holds skill i
  int32_t activeSlot;
  bool released;
  std::vector<int32_t> skillsAfter;
  std::vector<int32_t> keptAfter;
  int32_t activeSlotAfter;
};

const ReleaseCase kReleaseCases[] = {
    {"kept at 1 and 3, active 2", {0, 1, 0, 1}, 2, true, {0, 2, 3}, {0, 0, 1}, 1},
    {"active on the released slot", {0, 1, 0}, 1, true, {0, 2}, {0, 0}, 1},
    {"active in front of it", {0, 0, 1}, 0, true, {0, 1}, {0, 0}, 0},
    {"no active slot", {1, 0, 0}, -1, true, {1, 2}, {0, 0}, -1},
    {"only kept 1 is maintained", {2, 0, 1}, 0, true, {0, 1}, {2, 0}, 0},
    {"nothing kept", {0, 0, 0}, 1, false, {0, 1, 2}, {0, 0, 0}, 1},
    {"no slots", {}, -1, false, {}, {}, -1},
};

TEST(ReleaseFirstKept, RemovesTheFirstMaintainedSlot) {
  for (const ReleaseCase& c : kReleaseCases) {
    SCOPED_TRACE(c.label);
    Combatant fighter;
    for (size_t i = 0; i < c.kept.size(); ++i) {
      fighter.slots.push_back(slotOf(static_cast<int32_t>(i), c.kept[i]));
    }
    fighter.activeSlot = c.activeSlot;
    EXPECT_EQ(releaseFirstKept(fighter), c.released);
    EXPECT_EQ(skillsOf(fighter), c.skillsAfter);
    EXPECT_EQ(keptOf(fighter), c.keptAfter);
    EXPECT_EQ(fighter.activeSlot, c.activeSlotAfter);
  }
}

// Maintained slots that trigger (pitfall, tax) are counted so that a cycle
// without any skips the scan; the count must equal a recount after every way
// a slot is marked, unmarked, removed or added. The steps run one after the
// other on one list: skill 0 plain, 1 tax, 2 pitfall.
TEST(KeptTriggers, CountEqualsARecountAfterEveryChange) {
  combatants_test::resetCatalogue(3);
  setText(SkillTable[1].special, jp::kTaxKey.sjis);
  setText(SkillTable[2].special, jp::kPitfallKey.sjis);
  setText(SkillTable[1].shortname, jp::kTaxKey.sjis);
  SkillTable[2].limited = 1;
  Combatant fighter;
  for (int32_t skill : {0, 1, 2, 1, 0, 2}) fighter.slots.push_back(newSkillSlot(skill));

  struct Step {
    const char* label;
    void (*apply)(Combatant&);
  };
  const Step steps[] = {
      {"a plain slot maintained", [](Combatant& f) { setKept(f, f.slots[0], 1); }},
      {"a tax maintained", [](Combatant& f) { setKept(f, f.slots[1], 1); }},
      {"a pitfall maintained", [](Combatant& f) { setKept(f, f.slots[2], 1); }},
      {"the same tax maintained again", [](Combatant& f) { setKept(f, f.slots[1], 1); }},
      {"another tax maintained", [](Combatant& f) { setKept(f, f.slots[3], 1); }},
      {"a tax released", [](Combatant& f) { setKept(f, f.slots[3], 0); }},
      {"the first maintained slot taken (plain)", [](Combatant& f) { releaseFirstKept(f); }},
      {"the first maintained slot taken (a tax)", [](Combatant& f) { releaseFirstKept(f); }},
      {"a maintained pitfall used up",
       [](Combatant& f) {
         f.activeSlot = 0;  // the pitfall, now in front
         consumeUse(f);
       }},
      {"a tax acquired in front", [](Combatant& f) { acquireSkill(f, jp::kTaxKey.sjis); }},
      {"the acquired tax maintained", [](Combatant& f) { setKept(f, f.slots[0], 1); }},
      {"a maintained tax erased",
       [](Combatant& f) {
         f.activeSlot = 0;
         eraseActiveSlot(f);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.apply(fighter);
    int32_t recount = 0;
    for (const SkillSlot& slot : fighter.slots) {
      if (slot.kept == 1 && SkillTable[slot.skill].special[0] != '\0') ++recount;
    }
    EXPECT_EQ(fighter.keptTriggers, recount);
  }
  EXPECT_EQ(fighter.keptTriggers, 0);  // the steps end with none maintained
}

}  // namespace
