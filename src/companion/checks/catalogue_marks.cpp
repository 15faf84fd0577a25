/*
 * Follows a reading of the skills as its events arrive and remembers where each skill's parts
 * stand. A start tag sets the current skill or field and stores its place; a text that comes later
 * carries no position and takes the one stored for the current field. So the reader must report an
 * element before its text. Faults, attributes and unknown elements bypass these marks and go to
 * the report at once.
 */
#include "companion/checks/catalogue_marks.h"

#include "catalogue/text.h"
#include "companion/checks/readable_text.h"
#include "companion/text/field_suggestion.h"
#include "companion/text/text_excerpt.h"

namespace {

// The mark of a number text: seen only when it is read otherwise than it
// looks.
NumberMark numberMark(const char* text, const Place& place) {
  NumberMark mark;
  mark.judgement = judgeNumberText(text);
  if (mark.judgement.fault == NumberTextFault::None) return mark;
  mark.seen = true;
  mark.place = place;
  const std::string_view whole(text);
  mark.text = std::string(whole.substr(0, kMaxExcerptBytes));
  if (whole.size() > kMaxExcerptBytes) mark.text += "...";
  return mark;
}

}  // namespace

void CatalogueMarks::fault(const CatalogueFault& fault) {
  report_.error(file_, fault.line, fault.column, fault.what);
}

// The first element seen counts as the root, and an unknown name there draws no warning. A skill
// element moves the current skill on; a field's place is filed under the skill index that the
// element itself carries.
void CatalogueMarks::element(const ElementSeen& element) {
  const bool root = !seenRoot_;
  seenRoot_ = true;
  if (element.fieldCode == kNoFieldCode) {
    if (sameText(element.name, kSkillElement)) {
      skill_ = element.skillIndex;
      marks_[static_cast<size_t>(skill_)].skill = {element.line, element.column};
    } else if (!root) {
      unknownElement(element);
    }
    return;
  }
  field_ = element.fieldCode;
  SkillMarks& marks = marks_[static_cast<size_t>(element.skillIndex)];
  marks.fields[static_cast<size_t>(field_)] = {element.line, element.column};
  marks.seen[static_cast<size_t>(field_)] = true;
  // Counts option elements, with or without text, so that the second one's text lands in
  // optionNumbers[1] even when the first was empty.
  if (skillField(field_).kind == FieldKind::Option) marks.options += 1;
}

void CatalogueMarks::attribute(const char* name, uint64_t line, uint64_t column) {
  if (!report_.listing()) return report_.countUnlisted(Severity::Warning, "unknown-field");
  report_.warning(
      file_, line, column, "unknown-field",
      std::string("attribute '") + name + "' is ignored (the reader reads no attributes)");
}

void CatalogueMarks::text(const char* text) {
  if (skill_ < 0 || field_ == kNoFieldCode) return;
  SkillMarks& marks = marks_[static_cast<size_t>(skill_)];
  const SkillField& field = skillField(field_);
  if (field.kind == FieldKind::Cost) {
    if (marks.costTexts < kCostStrings) {
      marks.costs[static_cast<size_t>(marks.costTexts)] = marks.fields[static_cast<size_t>(field_)];
    }
    // Counts on past kCostStrings, so costTexts can exceed the number of places kept in costs.
    marks.costTexts += 1;
  } else if (field.flag == &SkillDef::breflect) {
    marks.breflectText = text;
  } else if (field.kind == FieldKind::Integer) {
    // A later text replaces the mark, so a plain number after a faulty one leaves nothing to warn
    // about.
    marks.numbers[static_cast<size_t>(field_)] =
        numberMark(text, marks.fields[static_cast<size_t>(field_)]);
  } else if (field.kind == FieldKind::Option && marks.options >= 1 && marks.options <= kOptions) {
    marks.optionNumbers[static_cast<size_t>(marks.options - 1)] =
        numberMark(text, marks.fields[static_cast<size_t>(field_)]);
  }
}

void CatalogueMarks::unknownElement(const ElementSeen& element) {
  // A name without a Shift_JIS form comes empty, and is an error already.
  if (element.name[0] == '\0') return;
  if (!report_.listing()) return report_.countUnlisted(Severity::Warning, "unknown-field");
  const std::string name = readableText(decoder_, element.name);
  std::string text = "'" + name + "' is no field of a skill and is ignored";
  const std::string suggestion = nearestFieldName(name);
  if (!suggestion.empty()) text += "; did you mean '" + suggestion + "'?";
  report_.warning(file_, element.line, element.column, "unknown-field", text);
}
