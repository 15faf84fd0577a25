/*
 * Exercises how kept slots change a fighter's fate: takeDamage scales damage through them before
 * it lowers hp, and keptProtects answers from what was recorded about them. firstCostElements is
 * checked beside these as a bit mask of a skill's first cost. The tests fill the catalogue first,
 * then build slots from it. Slots whose kept flag is written directly need recordKept before the
 * fighter is questioned, and cost codes need compileCosts before the mask is read.
 */
#include "combatants/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "catalogue/cost_compiler.h"
#include "catalogue/elements.h"
#include "catalogue/skill_table.h"
#include "catalogue_fixture.h"
#include "combatants/combatants_support.h"
#include "combatants/skill_list.h"

namespace {

using FirstCostElements = CatalogueTest;
using KeptProtects = CatalogueTest;
using TakeDamage = CatalogueTest;

using combatants_test::recordKept;
using combatants_test::slotOf;

// A slot of a skill of its own with the given prevent percent.
struct PreventSlot {
  // The percent that gets through, not the percent stopped: 30 turns 7 into 2, 100 changes nothing
  // and 0 leaves no damage.
  int32_t prevent;
  int32_t kept;
};

// One fighter before and after a single hit. Negative damage raises hp, and taken is the amount
// left after the kept slots, which takeDamage returns.
struct DamageCase {
  const char* label;
  std::vector<PreventSlot> slots;
  int32_t hp;
  bool defeatedBefore;
  int32_t damage;
  int32_t taken;
  int32_t hpAfter;
  bool defeatedAfter;
};

// Each kept slot rounds before the next one sees the damage: 10 through 50 and 50 is 5, then 2,
// not 2.5 carried on. The extreme rows clamp instead of wrapping: -100 percent of INT_MIN would be
// 2147483648, so INT_MAX is taken, and hp -5 less INT_MAX stops at INT_MIN.
const DamageCase kDamageCases[] = {
    {"no slots", {}, 20, false, 7, 7, 13, false},
    {"rounding after each kept slot", {{50, 1}, {50, 1}}, 20, false, 10, 2, 18, false},
    {"rounding toward zero for negative damage", {{50, 1}, {50, 1}}, 20, false, -10, -2, 22, false},
    // 7 through 50 is 3, then through 30 is 0; the other way 2, then 1.
    {"different percents in list order", {{50, 1}, {30, 1}}, 20, false, 7, 0, 20, false},
    {"the same percents the other way", {{30, 1}, {50, 1}}, 20, false, 7, 1, 19, false},
    {"a slot not kept has no say", {{100, 1}, {0, 0}}, 20, false, 7, 7, 13, false},
    {"only kept 1 counts as kept", {{0, 2}, {0, -1}}, 20, false, 7, 7, 13, false},
    {"prevent 0 stops everything", {{0, 1}}, 5, false, 1000, 0, 5, false},
    {"prevent 0 still finds an earlier defeat", {{0, 1}}, 0, false, 9, 0, 0, true},
    {"falling to exactly 0", {}, 5, false, 5, 5, 0, true},
    {"falling below 0", {{50, 1}}, 5, false, 30, 15, -10, true},
    {"a defeat is never undone", {}, 0, true, -10, -10, 10, true},
    {"prevent above 100 lets more through", {{300, 1}}, 100, false, 10, 30, 70, false},
    {"a huge percent of huge damage stays in 32 bits",
     {{300, 1}},
     100,
     false,
     INT_MAX,
     INT_MAX,
     100 - INT_MAX,
     true},
    {"hp cannot fall below the 32-bit floor", {}, -5, true, INT_MAX, INT_MAX, INT_MIN, true},
    {"hp cannot rise above the 32-bit ceiling",
     {},
     INT_MAX,
     false,
     INT_MIN,
     INT_MIN,
     INT_MAX,
     false},
    {"a negative percent of the floor", {{-100, 1}}, 0, false, INT_MIN, INT_MAX, -INT_MAX, true},
};

TEST_F(TakeDamage, ReducesThroughKeptSlotsThenStrikes) {
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.label);
    // Slot i uses skill i, so two slots of one case can have different percents.
    resetCatalogue(static_cast<int32_t>(c.slots.size()));
    Combatant fighter;
    for (size_t i = 0; i < c.slots.size(); ++i) {
      SkillTable[i].prevent = c.slots[i].prevent;
      fighter.slots.push_back(slotOf(static_cast<int32_t>(i), c.slots[i].kept));
    }
    recordKept(fighter);
    fighter.hp = c.hp;
    // Set apart from hp, because the defeat must outlast hp rising above 0 again, while hp of 0
    // without it must still be found by a hit of 0.
    fighter.defeated = c.defeatedBefore;
    EXPECT_EQ(takeDamage(cat, fighter, c.damage), c.taken);
    EXPECT_EQ(fighter.hp, c.hpAfter);
    EXPECT_EQ(fighter.defeated, c.defeatedAfter);
  }
}

// The first cost reads Fire then Water; the second Sword then Wind.
struct CostCase {
  const char* label;
  int32_t level;
  std::vector<int> contained;  // every other element is not contained
};

const CostCase kCostCases[] = {
    {"level 0 has no cost", 0, {}},
    {"negative level", -2, {}},
    {"level 1 reads the first code only", 1, {Fire}},
    {"level 2 reads two codes of the first cost", 2, {Fire, Water}},
    {"level 3 reads a third code", 3, {Fire, Water, Earth}},
};

TEST_F(FirstCostElements, LooksAtTheFirstLevelCodesOfTheFirstCost) {
  for (const CostCase& c : kCostCases) {
    SCOPED_TRACE(c.label);
    resetCatalogue(1);
    SkillDef& skill = SkillTable[0];
    // Level and codes must both be in place before compileCosts, which gathers them for the mask.
    skill.level = c.level;
    skill.costCodes[0][0] = Fire;
    skill.costCodes[0][1] = Water;
    skill.costCodes[0][2] = Earth;
    // Filled for all levels, so that levels 1 and 2 show the later codes being left out.
    skill.costCodes[1][0] = Sword;
    skill.costCodes[1][1] = Wind;
    compileCosts(cat);  // no cost texts: only gathers the codes set here
    const SkillSlot slot = slotOf(0);
    for (int e = 0; e < kElementCount; ++e) {
      const bool contained =
          std::find(c.contained.begin(), c.contained.end(), e) != c.contained.end();
      // Bit e of the mask stands for element e. Sword and Wind stand only in the second cost, so
      // their bits show whether it leaks into the first.
      EXPECT_EQ(((firstCostElements(cat, slot) >> e) & 1u) != 0, contained) << "element " << e;
    }
  }
}

TEST_F(FirstCostElements, AHugeLevelStaysInsideTheCost) {
  resetCatalogue(1);
  SkillTable[0].level = INT_MAX;
  // The last place of the first cost: its bit proves that the level is cut to the length of the
  // cost and not to something shorter.
  SkillTable[0].costCodes[0][kTextSize - 1] = Wind;
  compileCosts(cat);
  EXPECT_NE(firstCostElements(cat, slotOf(0)) & (1u << Wind), 0u);
  EXPECT_EQ(firstCostElements(cat, slotOf(0)) & (1u << White), 0u);
}

TEST_F(KeptProtects, OnlyAKeptSlotWithTheFlagProtects) {
  resetCatalogue(3);
  SkillTable[0].protection[Fire] = 1;
  SkillTable[1].protection[Water] = 2;  // any flag of 1 or more counts
  SkillTable[2].protection[Wind] = 1;

  SkillTable[1].protection[Fire] = 1;

  Combatant fighter;
  // A fighter without slots protects against nothing.
  for (int e = 0; e < kElementCount; ++e) EXPECT_FALSE(keptProtects(fighter, e));

  const int32_t kept[] = {0, 1, 2};
  for (int32_t skill = 0; skill < 3; ++skill) {
    // keptProtects and setKept get no catalogue, so the protection flags have to be set before
    // newSkillSlot takes them from it.
    fighter.slots.push_back(newSkillSlot(cat, skill));
    fighter.slots.back().kept = kept[skill];
  }
  recordKept(fighter);
  for (int e = 0; e < kElementCount; ++e) {
    // Only slot 1 has kept 1, which gives Water and Fire. Slot 2 has kept 2 and so adds no Wind.
    EXPECT_EQ(keptProtects(fighter, e), e == Water || e == Fire) << "element " << e;
  }
  // Two maintained slots protect against 火: it stays until both are gone.
  setKept(fighter, fighter.slots[0], 1);
  EXPECT_TRUE(keptProtects(fighter, Fire));
  EXPECT_FALSE(keptProtects(fighter, Wind));
  // Slot 1 takes its Water along, but Fire remains through slot 0.
  setKept(fighter, fighter.slots[1], 0);
  EXPECT_TRUE(keptProtects(fighter, Fire));
  EXPECT_FALSE(keptProtects(fighter, Water));
  // Slot 0 is now the one kept slot, so releasing the first ends the last protection against Fire.
  EXPECT_TRUE(releaseFirstKept(fighter));
  EXPECT_FALSE(keptProtects(fighter, Fire));
  // An element below the range is answered with false.
  EXPECT_FALSE(keptProtects(fighter, -1));
}

}  // namespace
