#pragma once

#include <cstddef>
#include <cstdint>

#include "catalogue/limits.h"
#include "catalogue/skill_table.h"

// The vocabulary of Skills.xml: every field element, what its text is, and
// the member of SkillDef it fills. The reader stores through this table, and
// anything else that needs the element names (a checker, the tests) reads
// the same rows. A skill's own element, "skill", opens a record and is no
// field.

inline constexpr const char* kSkillElement = "skill";

// How the text of a field element is read and stored.
enum class FieldKind {
  Integer,     // converted as atoi does, clamped to 32 bits
  Flag,        // 1 when the integer is 1, else 0
  Text,        // copied whole, at most kMaxTextBytes bytes
  Shortname,   // a text that is also appended to the ShortnameIndex
  Cost,        // a text that takes the next of the kCostStrings cost strings
  Protection,  // an element name whose flag it sets
  Special,     // a text; its start tag opens the skill's one special
  Option,      // an integer that takes the next option of the current special
};

// One field element. Exactly the member that fits its kind is set.
struct SkillField {
  const char* name;
  FieldKind kind;
  int32_t SkillDef::*integer = nullptr;                        // Integer
  uint8_t SkillDef::*flag = nullptr;                           // Flag
  char (SkillDef::*text)[kTextSize] = nullptr;                 // Text, Shortname, Special
  char (SkillDef::*costs)[kCostStrings][kTextSize] = nullptr;  // Cost
  int32_t (SkillDef::*flags)[kProtectionFlags] = nullptr;      // Protection
  int32_t (SkillDef::*options)[kOptions] = nullptr;            // Option
};

// The field elements in the order of their field codes: row i has code
// i + 1, and code 0 is no field.
inline constexpr SkillField kSkillFields[] = {
    {.name = "level", .kind = FieldKind::Integer, .integer = &SkillDef::level},
    {.name = "shortname", .kind = FieldKind::Shortname, .text = &SkillDef::shortname},
    {.name = "name", .kind = FieldKind::Text, .text = &SkillDef::name},
    {.name = "cost", .kind = FieldKind::Cost, .costs = &SkillDef::cost},
    {.name = "speed", .kind = FieldKind::Integer, .integer = &SkillDef::speed},
    {.name = "breflect", .kind = FieldKind::Flag, .flag = &SkillDef::breflect},
    {.name = "maxuse", .kind = FieldKind::Integer, .integer = &SkillDef::maxuse},
    {.name = "limited", .kind = FieldKind::Integer, .integer = &SkillDef::limited},
    {.name = "keep", .kind = FieldKind::Integer, .integer = &SkillDef::keep},
    {.name = "protection", .kind = FieldKind::Protection, .flags = &SkillDef::protection},
    {.name = "cure", .kind = FieldKind::Integer, .integer = &SkillDef::cure},
    {.name = "damage", .kind = FieldKind::Integer, .integer = &SkillDef::damage},
    {.name = "buff", .kind = FieldKind::Text, .text = &SkillDef::buff},
    {.name = "debuff", .kind = FieldKind::Text, .text = &SkillDef::debuff},
    {.name = "getskill", .kind = FieldKind::Text, .text = &SkillDef::getskill},
    {.name = "alchemy", .kind = FieldKind::Text, .text = &SkillDef::alchemy},
    {.name = "special", .kind = FieldKind::Special, .text = &SkillDef::special},
    {.name = "option", .kind = FieldKind::Option, .options = &SkillDef::option},
    {.name = "option_element", .kind = FieldKind::Text, .text = &SkillDef::option_element},
    {.name = "prevent", .kind = FieldKind::Integer, .integer = &SkillDef::prevent},
};

inline constexpr int32_t kNoFieldCode = 0;
inline constexpr int32_t kSkillFieldCount =
    static_cast<int32_t>(sizeof kSkillFields / sizeof kSkillFields[0]);

// The field code of the element name (a whole-text match), or kNoFieldCode
// when name is no field element.
int32_t skillFieldCode(const char* name);

// The row of a field code from 1 to kSkillFieldCount.
inline const SkillField& skillField(int32_t code) { return kSkillFields[code - 1]; }
