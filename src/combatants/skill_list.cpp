#include "combatants/skill_list.h"

#include <algorithm>
#include <cstring>

#include "catalogue/japanese_text.h"
#include "catalogue/saturating.h"
#include "catalogue/text.h"

static Trigger triggerOf(const SkillDef& skill) {
  if (sameText(skill.special, jp::kPitfallKey.sjis)) return Trigger::Pitfall;
  if (sameText(skill.special, jp::kTaxKey.sjis)) return Trigger::Tax;
  return Trigger::None;
}

SkillSlot newSkillSlot(const Catalogue& catalogue, int32_t skill) {
  SkillSlot slot;
  slot.skill = skill;
  slot.usesPerTurn = catalogue.SkillTable[skill].maxuse;
  slot.usesLeft = catalogue.SkillTable[skill].limited;
  slot.trigger = triggerOf(catalogue.SkillTable[skill]);
  return slot;
}

// Compares at most two bytes, stopping at a NUL, as the index lookup does.
static bool sameShortnameEntry(const char* token, const char* entry) {
  return std::strncmp(token, entry, kShortnameBytes) == 0;
}

void initCombatant(const Catalogue& catalogue, Combatant& combatant, int32_t hp, int32_t moves,
                   int32_t sense, const char* name, const char* shortnames) {
  combatant.maxHp = hp;
  combatant.hp = hp;
  combatant.sense = sense;
  combatant.moves = moves;
  combatant.defeated = false;
  std::strncpy(combatant.name, name, kMaxTextBytes);
  combatant.name[kMaxTextBytes] = '\0';

  // Every catalogue entry a token equals gives a slot, in catalogue order.
  const size_t length = std::strlen(shortnames);
  const size_t indexLength = std::strlen(catalogue.ShortnameIndex);
  for (size_t p = 0; p < length; p += kShortnameBytes) {
    for (int j = 0; j < catalogue.skillCount; ++j) {
      const size_t at = static_cast<size_t>(j) * kShortnameBytes;
      if (at >= indexLength) break;
      if (!sameShortnameEntry(shortnames + p, catalogue.ShortnameIndex + at)) continue;
      if (combatant.slots.size() >= static_cast<size_t>(kMaxSlots)) break;
      combatant.slots.push_back(newSkillSlot(catalogue, j));
    }
  }

  combatant.actionDebt = 0;
  combatant.rumors = 0;
  combatant.mirrors = 0;
}

int acquireSkill(const Catalogue& catalogue, Combatant& combatant, const char* token) {
  if (combatant.slots.size() >= static_cast<size_t>(kMaxSlots)) return -1;
  for (int j = 0; j < catalogue.skillCount; ++j) {
    if (std::strcmp(catalogue.SkillTable[j].shortname, token) != 0) continue;
    combatant.slots.insert(combatant.slots.begin(), newSkillSlot(catalogue, j));
    combatant.activeSlot = addClamped(combatant.activeSlot, 1);
    return j;
  }
  return -1;
}

// What slot adds to the count of maintained trigger slots.
static int32_t triggerWeight(const SkillSlot& slot) {
  return slot.kept == 1 && slot.trigger != Trigger::None ? 1 : 0;
}

void setKept(Combatant& combatant, SkillSlot& slot, int32_t kept) {
  combatant.keptTriggers -= triggerWeight(slot);
  slot.kept = kept;
  combatant.keptTriggers += triggerWeight(slot);
}

void consumeUse(Combatant& combatant) {
  SkillSlot& slot = activeSkillSlot(combatant);
  if (slot.usesLeft == -1) return;
  slot.usesLeft = addClamped(slot.usesLeft, -1);
  if (slot.usesLeft == 0) eraseActiveSlot(combatant);
}

void eraseActiveSlot(Combatant& combatant) {
  combatant.keptTriggers -= triggerWeight(activeSkillSlot(combatant));  // also the bounds test
  combatant.slots.erase(combatant.slots.begin() + combatant.activeSlot);
}

bool releaseFirstKept(Combatant& combatant) {
  auto kept = std::find_if(combatant.slots.begin(), combatant.slots.end(),
                           [](const SkillSlot& slot) { return slot.kept == 1; });
  if (kept == combatant.slots.end()) return false;
  const int32_t index = static_cast<int32_t>(kept - combatant.slots.begin());
  combatant.keptTriggers -= triggerWeight(*kept);
  combatant.slots.erase(kept);
  if (combatant.activeSlot > index) --combatant.activeSlot;
  return true;
}
