#include "combatants/skill_list.h"

#include <algorithm>
#include <cstring>

#include "catalogue/elements.h"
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
  for (int e = 0; e < kElementCount; ++e) {
    if (catalogue.SkillTable[skill].protection[e] >= 1) {
      slot.protectedElements = static_cast<uint8_t>(slot.protectedElements | 1u << e);
    }
  }
  if (slot.trigger == Trigger::Tax) {
    // The element names differ from one another, so at most one is taxed.
    for (int e = 0; e < kElementCount && slot.taxedElement < 0; ++e) {
      if (sameText(ElementNames[e], catalogue.SkillTable[skill].option_element)) {
        slot.taxedElement = static_cast<int8_t>(e);
      }
    }
  }
  return slot;
}

// The two bytes at text, as one 16-bit word.
static uint16_t twoBytes(const char* text) {
  uint16_t word;
  std::memcpy(&word, text, sizeof word);
  return word;
}

// The first entry from j on of an index of entries two-byte entries that
// equals token, or entries when none does. Four entries are compared at a
// time, as the four 16-bit lanes of one 64-bit word: a lane equal to the
// token becomes zero, and the zero-lane test sees whether any did.
static size_t nextEntry(const char* index, size_t j, size_t entries, uint16_t token) {
  constexpr uint64_t kLanes = 0x0001000100010001ULL;
  constexpr uint64_t kHighBits = 0x8000800080008000ULL;
  const uint64_t tokens = token * kLanes;
  for (; j + 4 <= entries; j += 4) {
    uint64_t four;
    std::memcpy(&four, index + j * kShortnameBytes, sizeof four);
    const uint64_t lanes = four ^ tokens;
    if (((lanes - kLanes) & ~lanes & kHighBits) != 0) break;
  }
  for (; j < entries; ++j) {
    if (twoBytes(index + j * kShortnameBytes) == token) return j;
  }
  return entries;
}

// Appends to slots, while they are fewer than kMaxSlots, a slot for every
// catalogue entry a token of shortnames equals, in catalogue order.
static void addOwnedSkills(const Catalogue& catalogue, const char* shortnames,
                           std::vector<SkillSlot>& slots) {
  // A token and an entry are equal as strncmp compares two bytes, stopping
  // at a NUL: a token's first byte is never NUL, so that is both bytes equal
  // (the last entry of an index of odd length ends in the index's NUL, the
  // last token of an odd roster text in the text's).
  static_assert(kShortnameBytes == 2);
  const size_t length = std::strlen(shortnames);
  const size_t indexLength = std::strlen(catalogue.ShortnameIndex);
  const size_t entries = std::min(static_cast<size_t>(std::max(catalogue.skillCount, 0)),
                                  (indexLength + 1) / kShortnameBytes);
  for (size_t p = 0; p < length; p += kShortnameBytes) {
    const uint16_t token = twoBytes(shortnames + p);
    for (size_t j = nextEntry(catalogue.ShortnameIndex, 0, entries, token); j < entries;
         j = nextEntry(catalogue.ShortnameIndex, j + 1, entries, token)) {
      if (slots.size() >= static_cast<size_t>(kMaxSlots)) break;
      slots.push_back(newSkillSlot(catalogue, static_cast<int32_t>(j)));
    }
  }
}

// What a side starts every match with beside its slots.
static void startSide(Combatant& combatant, int32_t hp, int32_t moves, int32_t sense) {
  combatant.maxHp = hp;
  combatant.hp = hp;
  combatant.sense = sense;
  combatant.moves = moves;
  combatant.defeated = false;
  combatant.actionDebt = 0;
  combatant.firstChoosable = 0;
  combatant.rumors = 0;
  combatant.mirrors = 0;
}

// The name as a side keeps it: cut to kMaxTextBytes, the rest of the field
// NUL.
static void copyName(char (&to)[kTextSize], TextMeasure& measure, const char* name) {
  const size_t length = strnlen(name, kMaxTextBytes);
  std::memcpy(to, name, length);
  std::memset(to + length, 0, sizeof to - length);
  measure = measureText(to);
}

void initCombatant(const Catalogue& catalogue, Combatant& combatant, int32_t hp, int32_t moves,
                   int32_t sense, const char* name, const char* shortnames) {
  startSide(combatant, hp, moves, sense);
  copyName(combatant.name, combatant.nameMeasure, name);
  addOwnedSkills(catalogue, shortnames, combatant.slots);
}

ResolvedEntry resolveEntry(const Catalogue& catalogue, const RosterEntry& entry) {
  ResolvedEntry resolved;
  resolved.hp = entry.hp;
  resolved.moves = entry.moves;
  resolved.sense = entry.sense;
  copyName(resolved.name, resolved.nameMeasure, entry.name);
  addOwnedSkills(catalogue, entry.shortnames, resolved.slots);
  return resolved;
}

void initCombatant(Combatant& combatant, const ResolvedEntry& entry) {
  startSide(combatant, entry.hp, entry.moves, entry.sense);
  std::memcpy(combatant.name, entry.name, sizeof combatant.name);
  combatant.nameMeasure = entry.nameMeasure;
  // The first slots up to kMaxSlots, as adding them one by one would leave.
  const size_t room = static_cast<size_t>(kMaxSlots) -
                      std::min(combatant.slots.size(), static_cast<size_t>(kMaxSlots));
  const size_t count = std::min(room, entry.slots.size());
  combatant.slots.insert(combatant.slots.end(), entry.slots.begin(),
                         entry.slots.begin() + static_cast<std::ptrdiff_t>(count));
}

bool acquireSkillAt(const Catalogue& catalogue, Combatant& combatant, int32_t skill) {
  if (combatant.slots.size() >= static_cast<size_t>(kMaxSlots)) return false;
  combatant.slots.insert(combatant.slots.begin(), newSkillSlot(catalogue, skill));
  combatant.firstChoosable = 0;
  combatant.activeSlot = addClamped(combatant.activeSlot, 1);
  for (int32_t& position : combatant.keptSlots) ++position;
  for (int32_t& entry : combatant.keptTriggers) entry += 1 << kTriggerShift;
  return true;
}

int acquireSkill(const Catalogue& catalogue, Combatant& combatant, const char* token) {
  if (combatant.slots.size() >= static_cast<size_t>(kMaxSlots)) return -1;
  for (int j = 0; j < catalogue.skillCount; ++j) {
    if (std::strcmp(catalogue.SkillTable[j].shortname, token) != 0) continue;
    return acquireSkillAt(catalogue, combatant, j) ? j : -1;
  }
  return -1;
}

// Adds delta to the count of element, and keeps its bit set while the count
// is above zero.
static void countElement(std::array<int32_t, kElementCount>& counts, uint32_t& elements,
                         int element, int32_t delta) {
  int32_t& count = counts[static_cast<size_t>(element)];
  count += delta;
  const uint32_t bit = 1u << element;
  elements = count > 0 ? elements | bit : elements & ~bit;
}

// A maintained slot's trigger and protections join (delta 1) or leave (-1)
// the counts.
static void countTrigger(Combatant& combatant, const SkillSlot& slot, int32_t delta) {
  if (slot.trigger == Trigger::Pitfall) combatant.keptPitfalls += delta;
  if (slot.trigger == Trigger::Tax && isElement(slot.taxedElement)) {
    countElement(combatant.keptTaxes, combatant.keptTaxedElements, slot.taxedElement, delta);
  }
  for (int e = 0; e < kElementCount; ++e) {
    if (((slot.protectedElements >> e) & 1u) == 0) continue;
    countElement(combatant.keptProtections, combatant.keptProtectedElements, e, delta);
  }
}

// Where the entry of the slot at index stands or would stand in keptTriggers.
static std::vector<int32_t>::iterator triggerAt(Combatant& combatant, int32_t index) {
  std::vector<int32_t>& entries = combatant.keptTriggers;
  return std::lower_bound(entries.begin(), entries.end(), index << kTriggerShift);
}

// Whether at is the entry of the slot at index.
static bool isTriggerOf(const Combatant& combatant, std::vector<int32_t>::iterator at,
                        int32_t index) {
  return at != combatant.keptTriggers.end() && (*at >> kTriggerShift) == index;
}

// The slot at index leaves the list: its position goes from keptSlots and
// keptTriggers, those behind it move up by one, and so does firstChoosable.
static void forgetPosition(Combatant& combatant, int32_t index) {
  if (index < combatant.firstChoosable) --combatant.firstChoosable;
  std::vector<int32_t>& positions = combatant.keptSlots;
  const auto at = std::lower_bound(positions.begin(), positions.end(), index);
  if (at != positions.end() && *at == index) {
    countTrigger(combatant, combatant.slots[static_cast<size_t>(index)], -1);
    positions.erase(at);
    const auto trigger = triggerAt(combatant, index);
    if (isTriggerOf(combatant, trigger, index)) combatant.keptTriggers.erase(trigger);
  }
  for (int32_t& position : positions) {
    if (position > index) --position;
  }
  for (int32_t& entry : combatant.keptTriggers) {
    if ((entry >> kTriggerShift) > index) entry -= 1 << kTriggerShift;
  }
}

void setKept(Combatant& combatant, SkillSlot& slot, int32_t kept) {
  slot.kept = static_cast<int8_t>(kept);
  std::vector<int32_t>& positions = combatant.keptSlots;
  const int32_t index = static_cast<int32_t>(&slot - combatant.slots.data());
  const auto at = std::lower_bound(positions.begin(), positions.end(), index);
  const bool listed = at != positions.end() && *at == index;
  if (kept == 1 && !listed) {
    positions.insert(at, index);
    countTrigger(combatant, slot, 1);
    const uint32_t fires = triggerFires(slot);
    if (fires != 0) {
      combatant.keptTriggers.insert(triggerAt(combatant, index),
                                    (index << kTriggerShift) | static_cast<int32_t>(fires));
    }
  }
  if (kept != 1 && listed) {
    positions.erase(at);
    countTrigger(combatant, slot, -1);
    const auto trigger = triggerAt(combatant, index);
    if (isTriggerOf(combatant, trigger, index)) combatant.keptTriggers.erase(trigger);
  }
  if (kept != 1 && index < combatant.firstChoosable) combatant.firstChoosable = index;
}

// Reverses the slots, each moved as one block of its bytes: std::reverse
// would move a slot's byte fields one by one.
static void reverseSlotBlocks(std::vector<SkillSlot>& slots) {
  if (slots.empty()) return;
  SkillSlot* front = slots.data();
  SkillSlot* back = front + slots.size() - 1;
  for (; front < back; ++front, --back) {
    unsigned char a[sizeof(SkillSlot)];
    unsigned char b[sizeof(SkillSlot)];
    std::memcpy(a, front, sizeof a);
    std::memcpy(b, back, sizeof b);
    std::memcpy(static_cast<void*>(front), b, sizeof b);
    std::memcpy(static_cast<void*>(back), a, sizeof a);
  }
}

void reverseSlots(Combatant& combatant) {
  reverseSlotBlocks(combatant.slots);
  combatant.firstChoosable = 0;
  const int32_t last = static_cast<int32_t>(combatant.slots.size()) - 1;
  if (combatant.activeSlot != -1) combatant.activeSlot = last - combatant.activeSlot;
  std::reverse(combatant.keptSlots.begin(), combatant.keptSlots.end());
  for (int32_t& position : combatant.keptSlots) position = last - position;
  std::reverse(combatant.keptTriggers.begin(), combatant.keptTriggers.end());
  for (int32_t& entry : combatant.keptTriggers) {
    entry = ((last - (entry >> kTriggerShift)) << kTriggerShift) |
            static_cast<int32_t>(static_cast<uint32_t>(entry) & kTriggerFiresMask);
  }
}

void consumeUse(Combatant& combatant) {
  SkillSlot& slot = activeSkillSlot(combatant);
  if (slot.usesLeft == -1) return;
  slot.usesLeft = addClamped(slot.usesLeft, -1);
  if (slot.usesLeft == 0) eraseActiveSlot(combatant);
}

void eraseActiveSlot(Combatant& combatant) {
  activeSkillSlot(combatant);  // the bounds test
  forgetPosition(combatant, combatant.activeSlot);
  combatant.slots.erase(combatant.slots.begin() + combatant.activeSlot);
}

bool releaseFirstKept(Combatant& combatant) {
  if (combatant.keptSlots.empty()) return false;
  const int32_t index = combatant.keptSlots.front();
  forgetPosition(combatant, index);
  combatant.slots.erase(combatant.slots.begin() + index);
  if (combatant.activeSlot > index) --combatant.activeSlot;
  return true;
}
