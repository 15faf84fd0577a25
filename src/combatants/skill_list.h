#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/catalogue.h"
#include "combatants/combatant.h"
#include "combatants/roster.h"

// Fills a combatant from a roster entry and learns its skills: each two-byte
// token of shortnames adds a slot for every catalogue skill whose entry in
// the ShortnameIndex it equals, in catalogue order.
void initCombatant(const Catalogue& catalogue, Combatant& combatant, int32_t hp, int32_t moves,
                   int32_t sense, const char* name, const char* shortnames);

// A roster entry with its skills looked up in one catalogue, once: every
// match of the entry on that catalogue starts from the same slots, so a
// tournament resolves each entry once instead of once a match.
struct ResolvedEntry {
  int32_t hp = 0;
  int32_t moves = 0;
  int32_t sense = 0;
  char name[kTextSize] = {};
  TextMeasure nameMeasure = {};
  std::vector<SkillSlot> slots;
};

ResolvedEntry resolveEntry(const Catalogue& catalogue, const RosterEntry& entry);

// Fills a combatant from a resolved entry exactly as initCombatant fills it
// from the roster entry itself.
void initCombatant(Combatant& combatant, const ResolvedEntry& entry);

// Adds a slot in front for the first skill whose whole shortname equals
// token; activeSlot moves back with the slot it designates. Returns the
// skill's catalogue index, or -1 when no skill matches or the list is full.
int acquireSkill(const Catalogue& catalogue, Combatant& combatant, const char* token);

// Adds a slot in front for catalogue skill index, as acquireSkill does;
// false when the list is full.
bool acquireSkillAt(const Catalogue& catalogue, Combatant& combatant, int32_t skill);

// Every change of a slot list goes through the functions below (or adds
// unmaintained slots at its end), which keep keptSlots on the positions of
// the maintained slots.

// Marks slot, one of the combatant's, maintained (kept 1) or not. Also
// records a slot whose kept was set by hand: setKept(c, slot, slot.kept).
void setKept(Combatant& combatant, SkillSlot& slot, int32_t kept);

// Reverses the slot list; activeSlot follows the slot it designated.
void reverseSlots(Combatant& combatant);

// Counts one use of the active slot; a slot whose last use this was goes.
void consumeUse(Combatant& combatant);

// Removes the active slot. activeSlot itself is left as it is.
void eraseActiveSlot(Combatant& combatant);

// Releases the first maintained slot and takes it away for good.
bool releaseFirstKept(Combatant& combatant);

// A new slot for catalogue skill index.
SkillSlot newSkillSlot(const Catalogue& catalogue, int32_t skill);
