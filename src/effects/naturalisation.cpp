/*
 * Whitens panels of the one element the active skill names and raises the slot's damageAmount for
 * them, so it has to run before that damage is dealt.
 */
#include "effects/naturalisation.h"

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "combatants/panel_grid.h"

void Naturalisation(const SkillUse& use) {
  SkillSlot& slot = activeSlotOf(use);
  const SkillDef& skill = use.catalogue.SkillTable[slot.skill];
  // Only an option_element that is one element's name as a whole names one.
  const int element = use.catalogue.compiled[slot.skill].optionElement;
  if (!isElement(element)) return;
  const int whitened = whitenPanelOf(use.target, element, use.turn);
  if (whitened > 0) {
    logPrint<jp::kNaturalisedLine>(use.log, nameOf(use.target), skill.option_element);
    // Multiplied in 64 bits, then clamped: damage 10 with option[0] 5 and one panel gives 15.
    slot.damageAmount =
        clamp32(slot.damageAmount + static_cast<int64_t>(skill.option[0]) * whitened);
  } else {
    logPrint<jp::kNoPanelLine>(use.log, skill.option_element);
  }
}
