#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "catalogue/limits.h"
#include "catalogue/reading_observer.h"
#include "catalogue/skill_fields.h"
#include "companion/checks/check_problem.h"
#include "companion/checks/number_text.h"
#include "companion/text/shift_jis_decoder.h"

// What battle-lab check keeps of a checking read of Skills.xml: where each
// part of each skill stands, for the warnings about the values that the
// records hold.

struct Place {
  uint64_t line = 0;
  uint64_t column = 0;
};

// The text of a number field that skill-battle reads otherwise than it
// looks, where it stands.
struct NumberMark {
  bool seen = false;
  Place place;
  std::string text;  // Shift_JIS, cut after kMaxExcerptBytes
  NumberTextJudgement judgement;
};

// Where the reader met each part of one skill.
struct SkillMarks {
  Place skill;
  std::array<Place, kSkillFieldCount + 1> fields{};  // the last start tag of each field code
  std::array<bool, kSkillFieldCount + 1> seen{};
  std::array<Place, kCostStrings> costs{};  // the element each cost text came from
  int costTexts = 0;
  int options = 0;
  std::string breflectText;  // the last piece, as the record keeps it
  // The last text of each integer field (the record keeps the last), and
  // of each option in turn.
  std::array<NumberMark, kSkillFieldCount + 1> numbers{};
  std::array<NumberMark, kOptions> optionNumbers{};
};

// The observer of the checking read: faults, and the warnings that only the
// document shows (elements that are no field, attributes), go straight into
// the report; the places of every skill's parts are kept.
class CatalogueMarks final : public ReadingObserver {
 public:
  CatalogueMarks(const std::string& file, ShiftJisDecoder& decoder, CheckReport& report)
      : file_(file), decoder_(decoder), report_(report) {}

  void fault(const CatalogueFault& fault) override;
  void element(const ElementSeen& element) override;
  void attribute(const char* name, uint64_t line, uint64_t column) override;
  void text(const char* text) override;

  const SkillMarks& of(int32_t skill) const { return marks_[static_cast<size_t>(skill)]; }

 private:
  void unknownElement(const ElementSeen& element);

  const std::string& file_;
  ShiftJisDecoder& decoder_;
  CheckReport& report_;
  std::array<SkillMarks, kMaxSkills> marks_{};
  bool seenRoot_ = false;
  int32_t skill_ = -1;
  int32_t field_ = kNoFieldCode;  // of the last field element
};
