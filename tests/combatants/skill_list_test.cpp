#include "combatants/skill_list.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/cost_compiler.h"
#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_table.h"
#include "catalogue_fixture.h"
#include "combatants/battle_log.h"
#include "combatants/combatants_support.h"
#include "combatants/status_display.h"
#include "match_fixture.h"

namespace {

using KeptSlots = CatalogueTest;

using ConsumeUse = CatalogueTest;
using EraseActiveSlot = CatalogueTest;
using ReleaseFirstKept = CatalogueTest;

using combatants_test::recordKept;
using combatants_test::setBytes;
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

class InitCombatant : public CatalogueTest {
 protected:
  // Catalogue of the learning tests: skills 0 and 2 share the shortname 火.
  void learningCatalogue() {
    resetCatalogue(4);
    const std::string shortnames[] = {kFire, kWater, kFire, kEarth};
    std::string index;
    for (int j = 0; j < 4; ++j) {
      setBytes(SkillTable[j].shortname, shortnames[j]);
      index += shortnames[j];
    }
    std::memcpy(ShortnameIndex, index.data(), index.size());
  }
};

TEST_F(InitCombatant, LearnsEveryIndexMatchOfEveryToken) {
  learningCatalogue();
  for (const LearningCase& c : kLearningCases) {
    SCOPED_TRACE(c.label);
    Combatant fighter;
    initCombatant(cat, fighter, 10, 1, 1, "x", c.shortnames.c_str());
    EXPECT_EQ(skillsOf(fighter), c.skills);
  }
}

// What a side holds once it is set up, to compare two ways of setting it up.
struct SideView {
  int32_t hp, maxHp, moves, sense;
  std::string name;
  uint32_t nameLength, nameLineFeeds;
  std::vector<int32_t> skills, usesPerTurn, usesLeft;
  bool operator==(const SideView&) const = default;
};

SideView viewOf(const Combatant& fighter) {
  SideView view{};
  view.hp = fighter.hp;
  view.maxHp = fighter.maxHp;
  view.moves = fighter.moves;
  view.sense = fighter.sense;
  view.name = fighter.name;
  view.nameLength = fighter.nameMeasure.length;
  view.nameLineFeeds = fighter.nameMeasure.lineFeeds;
  for (const SkillSlot& slot : fighter.slots) {
    view.skills.push_back(slot.skill);
    view.usesPerTurn.push_back(slot.usesPerTurn);
    view.usesLeft.push_back(slot.usesLeft);
  }
  return view;
}

// A tournament sets its sides up from entries resolved once: each must be
// the side the entry itself gives, on an empty list and on one that the
// bound of kMaxSlots cuts (where the first slots of the entry are kept).
TEST_F(InitCombatant, AResolvedEntryGivesTheSideTheEntryGives) {
  learningCatalogue();
  SkillTable[1].maxuse = 3;
  SkillTable[2].limited = 2;
  for (const LearningCase& c : kLearningCases) {
    for (const size_t before : {size_t{0}, static_cast<size_t>(kMaxSlots) - 1}) {
      SCOPED_TRACE(std::string(c.label) + (before == 0 ? "" : ", a list one short of full"));
      RosterEntry entry{};
      entry.hp = 25;
      entry.moves = 3;
      entry.sense = 2;
      std::strcpy(entry.shortnames, c.shortnames.c_str());
      const std::string name = toSjis("勇者\n") + std::string(kMaxTextBytes, 'n');
      std::memcpy(entry.name, name.data(), kMaxTextBytes);
      Combatant direct;
      Combatant resolved;
      direct.slots.assign(before, slotOf(3));
      resolved.slots.assign(before, slotOf(3));
      initCombatant(cat, direct, entry.hp, entry.moves, entry.sense, entry.name, entry.shortnames);
      initCombatant(resolved, resolveEntry(cat, entry));
      EXPECT_EQ(viewOf(resolved), viewOf(direct));
    }
  }
}

TEST_F(InitCombatant, LooksUpTheIndexNotTheShortnameField) {
  // Skill 1's shortname of four bytes shifts the index: 水 now stands at the
  // places of skills 1 and 2, and 地 at that of skill 3, beyond the catalogue.
  resetCatalogue(3);
  const std::string index = kFire + kWater + kWater + kEarth;
  std::memcpy(ShortnameIndex, index.data(), index.size());
  setBytes(SkillTable[2].shortname, kEarth);

  Combatant fighter;
  initCombatant(cat, fighter, 10, 1, 1, "x", (kWater + kEarth).c_str());
  EXPECT_EQ(skillsOf(fighter), (std::vector<int32_t>{1, 2}));
}

// The index is searched four entries at a time: matches in every lane of a
// block, in the entries after the last whole block, and the last entry of an
// index of odd length, which a roster text of odd length ends in, all count.
TEST_F(InitCombatant, FindsEveryMatchOfALongIndex) {
  resetCatalogue(11);
  const std::string index =
      kFire + kEarth + kEarth + kWater + kEarth + kFire + kEarth + kWater + kEarth + kFire + "z";
  std::memcpy(ShortnameIndex, index.data(), index.size());

  Combatant fighter;
  initCombatant(cat, fighter, 10, 1, 1, "x", (kFire + kWind + kWater + "z").c_str());
  EXPECT_EQ(skillsOf(fighter), (std::vector<int32_t>{0, 5, 9, 3, 7, 10}));
}

// A side set up from a roster entry shows the entry in its status block:
// hit points at their maximum (negative ones too), rights, sense and a name
// of the full 99 bytes, then the skills it learnt. The block is where every
// field of the entry reaches the log.
TEST_F(InitCombatant, ShowsTheEntryInItsStatusBlock) {
  learningCatalogue();
  setBytes(SkillTable[1].name, toSjis("水の矢"));
  const std::string name = "勇者" + std::string(kMaxTextBytes - 4, 'n');
  Combatant fighter;
  initCombatant(cat, fighter, -30, 2, 4, toSjis(name).c_str(), kWater.c_str());
  compileCosts(cat);  // measures the names, as for a match

  BattleLog log;
  openMemoryLog(log);
  printStatus(log, cat, fighter);
  ASSERT_TRUE(closeBattleLog(log));
  EXPECT_EQ(log.memory,
            toSjis(match_test::crlf(match_test::statusBlock(name, -30, -30, 2, 4, {"水の矢"}))));
}

// Catalogue of the acquisition tests: 火 twice (skills 0 and 3), a
// four-byte shortname and 風 beyond the end of the catalogue. The index is
// left empty, since acquisition compares the shortname fields.
class AcquireSkillTest : public CatalogueTest {
 protected:
  void SetUp() override {
    resetCatalogue(4);
    const std::string shortnames[] = {kFire, kWater + kWater, kWater, kFire, kWind};
    for (int j = 0; j < 5; ++j) setBytes(SkillTable[j].shortname, shortnames[j]);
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
    EXPECT_EQ(acquireSkill(cat, fighter, step.token.c_str()), step.result);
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
  EXPECT_EQ(acquireSkill(cat, fighter, kFire.c_str()), -1);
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

TEST_F(ConsumeUse, CountsDownAndRemovesAtZero) {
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

TEST_F(ConsumeUse, ASlotOfTwoUsesGoesAfterTheSecond) {
  Combatant fighter = owning({0, 1}, 0);
  fighter.slots[0].usesLeft = 2;
  consumeUse(fighter);
  EXPECT_EQ(skillsOf(fighter), (std::vector<int32_t>{0, 1}));
  consumeUse(fighter);
  EXPECT_EQ(skillsOf(fighter), (std::vector<int32_t>{1}));
}

TEST_F(EraseActiveSlot, RemovesOnlyTheActiveSlot) {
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

TEST_F(ReleaseFirstKept, RemovesTheFirstMaintainedSlot) {
  for (const ReleaseCase& c : kReleaseCases) {
    SCOPED_TRACE(c.label);
    Combatant fighter;
    for (size_t i = 0; i < c.kept.size(); ++i) {
      fighter.slots.push_back(slotOf(static_cast<int32_t>(i), c.kept[i]));
    }
    recordKept(fighter);
    fighter.activeSlot = c.activeSlot;
    EXPECT_EQ(releaseFirstKept(fighter), c.released);
    EXPECT_EQ(skillsOf(fighter), c.skillsAfter);
    EXPECT_EQ(keptOf(fighter), c.keptAfter);
    EXPECT_EQ(fighter.activeSlot, c.activeSlotAfter);
  }
}

// The positions of the maintained slots are kept so that the triggers, the
// guards and the releases visit only those, the positions of the maintained
// pitfalls and taxes with what fires each so that the triggers' walk skips
// the rest, and their pitfalls and taxes are counted so that a cycle can skip
// the walk; all must equal what a walk of the list finds after every way a
// slot is marked, unmarked, removed, added or moved. The steps run one after
// the other on one list: skill 0 plain, 1 tax on 火, 2 pitfall.
TEST_F(KeptSlots, PositionsEqualAWalkOfTheListAfterEveryChange) {
  resetCatalogue(3);
  setBytes(SkillTable[1].special, jp::kTaxKey.sjis);
  setBytes(SkillTable[1].option_element, ElementNames[Fire]);
  setBytes(SkillTable[2].special, jp::kPitfallKey.sjis);
  setBytes(SkillTable[1].shortname, jp::kTaxKey.sjis);
  SkillTable[2].limited = 1;
  Combatant fighter;
  for (int32_t skill : {0, 1, 2, 1, 0, 2}) fighter.slots.push_back(newSkillSlot(cat, skill));

  struct Step {
    const char* label;
    std::function<void(Combatant&)> apply;
  };
  const Step steps[] = {
      {"a plain slot maintained", [](Combatant& f) { setKept(f, f.slots[0], 1); }},
      {"a tax maintained", [](Combatant& f) { setKept(f, f.slots[1], 1); }},
      {"a pitfall maintained", [](Combatant& f) { setKept(f, f.slots[2], 1); }},
      {"the same tax maintained again", [](Combatant& f) { setKept(f, f.slots[1], 1); }},
      {"another tax maintained", [](Combatant& f) { setKept(f, f.slots[3], 1); }},
      {"a tax released", [](Combatant& f) { setKept(f, f.slots[3], 0); }},
      {"the list reversed", [](Combatant& f) { reverseSlots(f); }},
      {"the list reversed back", [](Combatant& f) { reverseSlots(f); }},
      {"a plain slot maintained behind them", [](Combatant& f) { setKept(f, f.slots[4], 1); }},
      {"the list reversed again", [](Combatant& f) { reverseSlots(f); }},
      {"and back", [](Combatant& f) { reverseSlots(f); }},
      {"the first maintained slot taken (plain)", [](Combatant& f) { releaseFirstKept(f); }},
      {"the first maintained slot taken (a tax)", [](Combatant& f) { releaseFirstKept(f); }},
      {"a maintained pitfall used up",
       [](Combatant& f) {
         f.activeSlot = 0;  // the pitfall, now in front
         consumeUse(f);
       }},
      {"the last pitfall maintained", [](Combatant& f) { setKept(f, f.slots[2], 1); }},
      {"a tax acquired in front", [&](Combatant& f) { acquireSkill(cat, f, jp::kTaxKey.sjis); }},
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
    std::vector<int32_t> walked;
    std::vector<int32_t> triggers;
    int32_t pitfalls = 0;
    std::array<int32_t, kElementCount> taxes = {};
    for (size_t i = 0; i < fighter.slots.size(); ++i) {
      const SkillSlot& slot = fighter.slots[i];
      if (slot.kept != 1) continue;
      const int32_t at = static_cast<int32_t>(i) << kTriggerShift;
      walked.push_back(static_cast<int32_t>(i));
      if (slot.skill == 2) {
        ++pitfalls;
        triggers.push_back(at | static_cast<int32_t>(kPitfallFires));
      }
      if (slot.skill == 1) {
        ++taxes[Fire];
        triggers.push_back(at | (1 << Fire));
      }
    }
    EXPECT_EQ(fighter.keptSlots, walked);
    EXPECT_EQ(fighter.keptTriggers, triggers);
    EXPECT_EQ(fighter.keptPitfalls, pitfalls);
    EXPECT_EQ(fighter.keptTaxes, taxes);
    EXPECT_EQ(fighter.keptTaxedElements, taxes[Fire] > 0 ? 1u << Fire : 0u);
  }
}

}  // namespace
