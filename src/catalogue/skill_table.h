#pragma once

#include <array>
#include <cstdint>

#include "catalogue/elements.h"
#include "catalogue/limits.h"

// One skill of the catalogue. The field names are those of the elements of
// Skills.xml. Texts are NUL-terminated Shift_JIS bytes.
struct SkillDef {
  int32_t level;                       // cost panels needed: 0, 1 or 2
  char shortname[kTextSize];           // the skill's code, one double-byte character
  char name[kTextSize];                // shown in the log
  char cost[kCostStrings][kTextSize];  // two alternative costs, token strings
  int32_t costCodes[kCostStrings][kTextSize];
  int32_t speed;                         // speed level at which it resolves
  int32_t maxuse;                        // uses per turn
  uint8_t breflect;                      // 1: a mirror can turn it back
  int32_t limited;                       // total uses; 0 or less: no limit
  int32_t keep;                          // 1: maintained after use
  int32_t protection[kProtectionFlags];  // by element: resists while maintained
  int32_t cure;
  int32_t damage;
  char buff[kTextSize];
  char debuff[kTextSize];
  char special[kTextSize];
  int32_t option[kOptions];  // option1 .. option5
  char getskill[kTextSize];
  char alchemy[kTextSize];
  char option_element[kTextSize];
  int32_t prevent;  // percent of damage let through while maintained
};

// The speed levels at which skills resolve, from the first down.
inline constexpr int kFirstSpeedLevel = 60;
inline constexpr int kLastSpeedLevel = -40;
inline constexpr int kSpeedStep = 5;
// Below every level: where a skill whose speed is no level resolves (never).
inline constexpr int kNoSpeedLevel = kLastSpeedLevel - kSpeedStep;

// The two-byte tokens a text field can hold, the last one cut to a byte.
inline constexpr int kMaxTextTokens = (kMaxTextBytes + 1) / 2;

// What a special text names as a whole. Other: a text that names none of
// them, which does nothing.
enum class SpecialKind : uint8_t {
  None,
  Rain,
  Amplify,
  Death,
  Chain,
  Eruption,
  Naturalisation,
  Pitfall,
  Tax,
  Other
};

// The keys of buff and debuff texts that do something; any other token of
// those texts does nothing.
enum class BuffKey : uint8_t { Haste, FullRecovery, Mirror, Rumor };
enum class DebuffKey : uint8_t { Confuse, Dispel, Disrupt, Envenom };

static_assert(kMaxSkills <= 127, "an acquired skill's index fits a signed byte");

// The steps of a use that a skill's texts call for, as bits of
// CompiledSkill::steps.
inline constexpr uint8_t kNaturalisationStep = 1u << 0;
inline constexpr uint8_t kBuffStep = 1u << 1;         // buff holds a key
inline constexpr uint8_t kDebuffStep = 1u << 2;       // debuff holds a key
inline constexpr uint8_t kAcquisitionStep = 1u << 3;  // getskill names a skill
inline constexpr uint8_t kAlchemyStep = 1u << 4;      // alchemy is not empty

// What a use reads of a skill's texts, read from them once per catalogue
// (compileSkillTexts) so that no use parses a text again; the lists are in
// CompiledLists. Every use reads it: it is kept to 16 bytes, a shift away.
struct CompiledSkill {
  // The speed, where it is a speed level; kNoSpeedLevel where it is none.
  int32_t speedLevel;
  uint8_t steps;
  SpecialKind special;
  int8_t optionElement;  // the element whose name is the whole option_element, or -1
  uint8_t buffKeyCount;
  uint8_t debuffKeyCount;
  uint8_t acquiredCount;
  // How many tokens of option_element name each element.
  std::array<uint8_t, kElementCount> optionElementTally;
};
static_assert(sizeof(CompiledSkill) == 16, "a compiled skill stays at 16 bytes");

// The lists of a skill's texts, as compileSkillTexts reads them, each in the
// order of its text; CompiledSkill holds their lengths.
struct CompiledLists {
  std::array<BuffKey, kMaxTextTokens> buffKeys;      // the keys of buff
  std::array<DebuffKey, kMaxTextTokens> debuffKeys;  // the keys of debuff
  // For each token of getskill that is some skill's whole shortname, the
  // first such skill in catalogue order.
  std::array<int8_t, kMaxTextTokens> acquired;
};
