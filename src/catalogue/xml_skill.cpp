#include "catalogue/xml_skill.h"

#include <cstring>
#include <string>

#include "catalogue/elements.h"
#include "catalogue/limits.h"
#include "catalogue/saturating.h"
#include "catalogue/skill_fields.h"
#include "catalogue/text.h"

namespace {

// Converts as atoi does (leading white space, an optional sign, the leading
// digits, 0 when there are none), but clamps a value beyond 32 bits to the
// 32-bit range instead of overflowing.
int32_t integerText(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  // Past 2^32 the value is clamped anyway; stop growing so it cannot overflow.
  constexpr int64_t kBeyond = int64_t{1} << 32;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (value < kBeyond) value = value * 10 + (*p - '0');
  }
  return clamp32(negative ? -value : value);
}

}  // namespace

XML_Skill::XML_Skill(SkillDef* records, char* shortnameList)
    : records(records),
      shortnameList(shortnameList),
      shortnameListLength(strnlen(shortnameList, kShortnameIndexSize - 1)) {}

DocumentPlace XML_Skill::tagPlace() const {
  return position ? position->eventEnd() : DocumentPlace{};
}

DocumentPlace XML_Skill::textPlace() const {
  return position ? position->faultPlace(position->textStart()) : DocumentPlace{};
}

std::string XML_Skill::skillLabel() const { return "skill " + std::to_string(skillIndex + 1); }

// Unless a checking read records it, fail does not return.
void XML_Skill::fail(const std::string& what, DocumentPlace where) const {
  failAt(CatalogueFault{what, where.line, where.column});
}

void XML_Skill::failAt(const CatalogueFault& fault) const {
  if (!recorded(fault)) throw fault;
}

bool XML_Skill::recorded(const CatalogueFault& fault) const {
  if (observer == nullptr) return false;
  // After the parse (no position) only what ends the reading is left.
  if (position != nullptr && !position->beforeStop(fault)) return false;
  observer->fault(fault);
  return true;
}

void XML_Skill::see(const char* name, int32_t code) const {
  if (observer == nullptr) return;
  const DocumentPlace at = tagPlace();
  observer->element(ElementSeen{name, code, skillIndex, at.line, at.column});
}

// Every skill must append exactly one two-byte shortname to the index, or
// every later skill would be found at the wrong place. Empty when it did.
std::string XML_Skill::shortnameProblemOfCurrentSkill() const {
  if (skillIndex < 0 || shortnamePiecesOfSkill > 0) return std::string();
  std::string where =
      skillStart.line > 0 ? " (started on line " + std::to_string(skillStart.line) + ")" : "";
  return skillLabel() + where +
         " has no shortname; every skill needs exactly one shortname of 2 bytes "
         "(one double-byte character), or the ShortnameIndex no longer lines up";
}

void XML_Skill::noteOverlong(size_t length, const std::string& before, const std::string& after) {
  overlong.pending = true;
  overlong.bytes = length;
  overlong.before = before;
  overlong.after = after;
  // Where the text starts even when the invalid byte that ends the bytes
  // cuts it short: a text found too long is that whatever was cut off.
  overlong.place = position ? position->textStart() : DocumentPlace{};
}

void XML_Skill::throwOverlong(bool cutShort) {
  if (!overlong.pending) return;
  overlong.pending = false;
  const std::string bytes = (cutShort ? "at least " : "") + std::to_string(overlong.bytes);
  failAt(CatalogueFault{overlong.before + bytes + overlong.after, overlong.place.line,
                        overlong.place.column});
}

void XML_Skill::throwTextCutShort() { throwOverlong(true); }

// Past a refused piece of input (only a checking read gets there) the
// current field is cleared, so that none of its text is stored.
void XML_Skill::onStart(const char* name) {
  throwOverlong(false);
  if (beyondLastSkill) {
    // The skills from the 101st on are refused as a whole, with one fault.
    fieldCode = kNoFieldCode;
    return;
  }
  if (sameText(name, kSkillElement)) {
    // Found here, at the next skill, but a fault of the one before.
    const std::string problem = shortnameProblemOfCurrentSkill();
    if (!problem.empty()) fail(problem, position ? position->faultPlace(skillStart) : skillStart);
    if (skillIndex + 1 >= kMaxSkills) {
      fail("skill " + std::to_string(skillIndex + 2) + ": more than " + std::to_string(kMaxSkills) +
               " skills (the catalogue holds at most " + std::to_string(kMaxSkills) + ")",
           tagPlace());
      beyondLastSkill = true;
      fieldCode = kNoFieldCode;
      return;
    }
    skillIndex += 1;
    costIndex = -1;
    specialIndex = -1;
    shortnameBytesOfSkill = 0;
    shortnamePiecesOfSkill = 0;
    refusedSpecial = false;
    skillStart = tagPlace();
    see(name, kNoFieldCode);
    return;
  }
  const int32_t code = skillFieldCode(name);
  if (code == kNoFieldCode) {
    see(name, code);
    return;
  }
  const SkillField& field = skillField(code);
  if (skillIndex < 0) {
    fail(std::string("element '") + field.name +
             "' before the first 'skill' element: it belongs to no skill",
         tagPlace());
    return;
  }
  if (field.kind == FieldKind::Special) {
    if (specialIndex + 1 >= 1) {
      fail(skillLabel() + ": a second 'special' (a skill holds one special)", tagPlace());
      refusedSpecial = true;
      fieldCode = kNoFieldCode;
      return;
    }
    specialIndex += 1;
    optionIndex = -1;
  } else if (field.kind == FieldKind::Option) {
    if (refusedSpecial) {
      fieldCode = kNoFieldCode;
      return;
    }
    if (specialIndex < 0) {
      fail(skillLabel() + ": 'option' before the first 'special' of the skill", tagPlace());
      fieldCode = kNoFieldCode;
      return;
    }
    if (optionIndex + 1 >= kOptions) {
      // One fault for all the options beyond the last.
      if (optionIndex + 1 == kOptions) {
        fail(skillLabel() + ": more than " + std::to_string(kOptions) +
                 " 'option' values for its special (a special holds at most " +
                 std::to_string(kOptions) + ")",
             tagPlace());
      }
      optionIndex = kOptions;
      fieldCode = kNoFieldCode;
      return;
    }
    optionIndex += 1;
  }
  fieldCode = code;
  see(name, code);
}

void XML_Skill::onEnd() {
  throwOverlong(false);
  fieldCode = kNoFieldCode;
}

void XML_Skill::storeText(char* field, const char* fieldName, const char* text) {
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(kMaxTextBytes)) {
    noteOverlong(
        length, skillLabel() + ": the text of '" + fieldName + "' is ",
        " bytes in Shift_JIS (a text holds at most " + std::to_string(kMaxTextBytes) + " bytes)");
    return;
  }
  std::memcpy(field, text, length + 1);
}

void XML_Skill::storeShortname(const char* text) {
  const size_t length = std::strlen(text);
  if (length > 0) {
    if (shortnamePiecesOfSkill > 0) {
      fail(skillLabel() +
               ": a second shortname text; every skill needs exactly one shortname of 2 bytes "
               "(one double-byte character), or the ShortnameIndex no longer lines up",
           textPlace());
      return;
    }
    // A refused shortname still counts as the skill's one shortname text, so
    // that a checking read does not also find the skill without one.
    if (length != static_cast<size_t>(kShortnameBytes)) {
      shortnamePiecesOfSkill += 1;
      const std::string before = skillLabel() + ": the shortname is ";
      const std::string after =
          " bytes in Shift_JIS; it must be exactly 2 bytes (one double-byte character), "
          "or the ShortnameIndex no longer lines up";
      // A text too long for a field may go on in further pieces.
      if (length > static_cast<size_t>(kMaxTextBytes)) {
        noteOverlong(length, before, after);
        return;
      }
      fail(before + std::to_string(length) + after, textPlace());
      return;
    }
    if (shortnameListLength + length > static_cast<size_t>(kShortnameIndexSize - 1)) {
      fail(skillLabel() + ": the ShortnameIndex is full", textPlace());
      return;
    }
  }
  SkillDef& record = records[skillIndex];
  storeText(record.shortname, "shortname", text);
  std::memcpy(shortnameList + shortnameListLength, text, length + 1);
  shortnameListLength += length;
  shortnameBytesOfSkill += static_cast<int>(length);
  if (length > 0) shortnamePiecesOfSkill += 1;
}

void XML_Skill::onText(const char* text) {
  if (overlong.pending) {
    // A further piece of the text found too long: only its length counts.
    overlong.bytes += std::strlen(text);
    return;
  }
  if (fieldCode == kNoFieldCode) return;
  if (observer != nullptr) observer->text(text);
  // onStart lets no field element through before the first skill.
  SkillDef& record = records[skillIndex];
  const SkillField& field = skillField(fieldCode);
  switch (field.kind) {
    case FieldKind::Integer:
      record.*field.integer = integerText(text);
      break;
    case FieldKind::Flag:
      record.*field.flag = integerText(text) == 1 ? 1 : 0;
      break;
    case FieldKind::Text:
    case FieldKind::Special:
      storeText(record.*field.text, field.name, text);
      break;
    case FieldKind::Shortname:
      storeShortname(text);
      break;
    case FieldKind::Cost:
      // Each piece takes the next cost position, also an empty one.
      if (costIndex + 1 >= kCostStrings) {
        // One fault for all the cost texts beyond the last.
        if (costIndex + 1 == kCostStrings) {
          fail(skillLabel() + ": a third 'cost' text (a skill holds at most " +
                   std::to_string(kCostStrings) + " cost strings)",
               textPlace());
        }
        costIndex = kCostStrings;
        break;
      }
      storeText((record.*field.costs)[costIndex + 1], field.name, text);
      costIndex += 1;
      break;
    case FieldKind::Protection:
      // A whole-text match: only a text that is exactly one element name.
      for (int e = 0; e < kElementCount; ++e) {
        if (std::strcmp(text, ElementNames[e]) == 0) (record.*field.flags)[e] = 1;
      }
      break;
    case FieldKind::Option:
      (record.*field.options)[optionIndex] = integerText(text);
      break;
  }
}

// A text found too long ends where a piece of it is left out, with the
// bytes read so far, as it ends where a reading without an observer stops.
void XML_Skill::onLeftOut() { throwTextCutShort(); }

void XML_Skill::finish() {
  throwOverlong(false);
  // Past the 100th skill the last one was checked at the 101st.
  if (beyondLastSkill) return;
  const std::string problem = shortnameProblemOfCurrentSkill();
  if (!problem.empty()) fail(problem, skillStart);
}
