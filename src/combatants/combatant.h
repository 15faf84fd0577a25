#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "catalogue/elements.h"
#include "catalogue/limits.h"
#include "catalogue/text.h"

// The largest slot list a combatant can have. Far beyond any real
// character; it stops catalogues that acquire skills without end.
inline constexpr int kMaxSlots = 1000;

// What a maintained slot does each selection cycle, known from its skill's
// special when the slot is made, so the cycle need not compare texts.
enum class Trigger : uint8_t { None, Pitfall, Tax };

static_assert(kElementCount <= 8, "a slot keeps its protected elements in one byte");

// One skill a combatant owns.
struct SkillSlot {
  int32_t skill = 0;        // index into the catalogue's SkillTable
  int32_t poison = 0;       // poison counters; each choice adds them to poisonDamage
  int32_t usesPerTurn = 0;  // copy of the skill's maxuse
  int32_t usedThisTurn = 0;
  int32_t usesLeft = 0;    // -1: no limit
  int32_t cureAmount = 0;  // working amounts of the current use
  int32_t damageAmount = 0;
  // The rest in bytes of their own: a slot is copied whenever the list
  // moves, and a slot of 32 bytes is found by a shift, not a multiplication.
  int8_t kept = 0;  // 1 while maintained; set through setKept
  // What its skill does while maintained.
  Trigger trigger = Trigger::None;
  int8_t taxedElement = -1;       // a tax's element (its whole option_element), or -1
  uint8_t protectedElements = 0;  // bit e: its skill's protection flag for element e is set
};
static_assert(sizeof(SkillSlot) == 32, "a slot stays at 32 bytes");

// An entry of Combatant::keptTriggers: a maintained slot's position, shifted
// by kTriggerShift, above the bits of what makes it fire: bit e for a tax on
// element e, kPitfallFires for a pitfall.
inline constexpr int kTriggerShift = 8;
inline constexpr uint32_t kPitfallFires = 1u << kElementCount;
inline constexpr uint32_t kTriggerFiresMask = (1u << kTriggerShift) - 1;
static_assert(kElementCount + 1 <= kTriggerShift, "what fires fits below the position");

// What makes a slot's trigger fire, as a keptTriggers entry holds it; 0 for
// a slot that never fires (a tax on no element among them).
inline uint32_t triggerFires(const SkillSlot& slot) {
  if (slot.trigger == Trigger::Pitfall) return kPitfallFires;
  if (slot.trigger == Trigger::Tax && isElement(slot.taxedElement)) return 1u << slot.taxedElement;
  return 0;
}

// A row of panels, one Element code per column.
using PanelRow = std::array<int32_t, kColumns>;

// How many panels of each element a column holds, per column.
using PanelCounts = std::array<std::array<int32_t, kElementCount>, kColumns>;

// The whole battle state of one side.
struct Combatant {
  int32_t activeSlot = -1;  // slot chosen for the current action, -1 for none
  int32_t hp = 0;
  int32_t actionsLeft = 0;
  int32_t actionDebt = 0;    // rights taken at the next turn start
  int32_t poisonDamage = 0;  // taken from hp at the end of the turn
  char name[kTextSize] = {};
  TextMeasure nameMeasure = {};  // of name, made with it
  std::vector<SkillSlot> slots;
  // Positions of the maintained slots (kept 1), in list order: kept up to
  // date by skill_list.h through every change of the list, so that what
  // looks at maintained slots only need not walk the whole list.
  std::vector<int32_t> keptSlots;
  // Of those, the slots whose trigger can fire, in list order, as entries of
  // position and what fires them (kTriggerShift), kept with keptSlots: the
  // walk of a selection cycle reads this list alone.
  std::vector<int32_t> keptTriggers;
  // Of the maintained slots: the pitfalls, the taxes by taxed element and
  // the protections by element; counted with keptSlots, so that a cycle in
  // which no trigger can fire skips the walk, and a resistance test needs
  // none.
  int32_t keptPitfalls = 0;
  std::array<int32_t, kElementCount> keptTaxes = {};
  uint32_t keptTaxedElements = 0;  // bit e while keptTaxes[e] > 0
  std::array<int32_t, kElementCount> keptProtections = {};
  uint32_t keptProtectedElements = 0;  // bit e while keptProtections[e] > 0
  bool defeated = false;
  bool reflected = false;  // this cycle's action is turned back on this side
  int32_t mirrors = 0;
  int32_t costAlternative = 0;  // which cost paid the active skill
  // Written only through panel_grid.h, which keeps panelCounts equal to a
  // count of panelRows.
  std::vector<PanelRow> panelRows;
  PanelCounts panelCounts = {};
  int32_t maxHp = 0;
  int32_t sense = 0;
  int32_t moves = 0;
  int32_t rumors = 0;
  // Every slot before firstChoosable is maintained, spent for the turn or
  // not paid by the panels in turn choosableTurn, so a selection in that
  // turn need not look at it again. Every change that can make such a slot
  // choosable again lowers it: a release, a first panel of an element in a
  // column, a slot in front, a removal before it, a reversal, a new turn.
  int32_t firstChoosable = 0;
  int32_t choosableTurn = 0;
};

// The combatant's name with its measure, for the log.
inline MeasuredText nameOf(const Combatant& combatant) {
  return MeasuredText{combatant.name, combatant.nameMeasure};
}

// The slot at activeSlot. Throws std::out_of_range when activeSlot is not
// an index into the slot list: reaching it so is an engine fault.
inline SkillSlot& activeSkillSlot(Combatant& combatant) {
  if (combatant.activeSlot < 0 ||
      static_cast<size_t>(combatant.activeSlot) >= combatant.slots.size()) {
    throw std::out_of_range("activeSlot does not designate a slot");
  }
  return combatant.slots[static_cast<size_t>(combatant.activeSlot)];
}
