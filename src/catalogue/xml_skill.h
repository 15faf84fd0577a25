#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/catalogue_fault.h"
#include "catalogue/reading_observer.h"
#include "catalogue/reading_position.h"
#include "catalogue/skill_table.h"
#include "catalogue/xml_proc.h"

// Knows the vocabulary of Skills.xml (the rows of kSkillFields) and stores
// each text into the right field of the right record. A start tag of a field
// element sets the current field; any end tag clears it. Input beyond the
// records (a 101st skill, a third cost, a second special, a sixth option, a
// text over 99 bytes, a field outside any skill or an option outside any
// special) and a shortname that would shift the ShortnameIndex throw a
// CatalogueFault before anything is written. With an observer (a checking
// read) each such fault is recorded there instead, and the refused input is
// left out: the skills from the 101st on, a third cost, a second special
// with its options, options beyond the fifth, a text over 99 bytes, a
// misplaced field, a shortname that is not one two-byte text.
//
// The parser may deliver one text in several pieces. A text found too long
// is therefore reported when it has ended (at the next tag, or at the end
// of the document), with the bytes of all its pieces.
//
// A fault of a text is given where the text starts (see ReadingPosition);
// a fault of an element just after its start tag, where the parser tells
// of it; a skill without a shortname at its own start tag, though it is
// found at the next skill or at the end of the document.
class XML_Skill final : public XMLPROC {
 public:
  XML_Skill(SkillDef* records, char* shortnameList);

  void onStart(const char* name) override;
  void onEnd() override;
  void onText(const char* text) override;
  void onLeftOut() override;

  // Checks what can only be checked once the document has ended: that the
  // last skill gave the ShortnameIndex its two bytes, and that no text was
  // too long.
  void finish();

  // When a parse stopped early, inside a text found too long: throws the
  // fault of that text, with the bytes read so far as a lower bound.
  // Returns when there is none.
  void throwTextCutShort();

  int32_t fieldCode = 0;
  int32_t skillIndex = -1;
  int32_t costIndex = -1;
  SkillDef* records;
  char* shortnameList;
  int32_t optionIndex = -1;
  int32_t specialIndex = -1;

  // Where faults take their positions from (the parse's); may stay null.
  const ReadingPosition* position = nullptr;

  // A checking read's; null when the first fault ends the reading.
  ReadingObserver* observer = nullptr;

 private:
  // A text over the limit whose end has not been seen yet. Its message is
  // before + the length + after.
  struct OverlongText {
    bool pending = false;
    uint64_t bytes = 0;
    std::string before;
    std::string after;
    DocumentPlace place;
  };

  std::string shortnameProblemOfCurrentSkill() const;
  void storeText(char* field, const char* fieldName, const char* text);
  void storeShortname(const char* text);
  void noteOverlong(size_t length, const std::string& before, const std::string& after);
  void throwOverlong(bool cutShort);
  void fail(const std::string& what, DocumentPlace where) const;
  void failAt(const CatalogueFault& fault) const;
  bool recorded(const CatalogueFault& fault) const;
  void see(const char* name, int32_t code) const;
  std::string skillLabel() const;
  DocumentPlace tagPlace() const;
  DocumentPlace textPlace() const;

  int shortnameBytesOfSkill = 0;   // bytes the current skill appended to the index
  int shortnamePiecesOfSkill = 0;  // non-empty shortname pieces of the current skill
  DocumentPlace skillStart;        // of the current skill's start tag
  size_t shortnameListLength = 0;
  OverlongText overlong;
  bool beyondLastSkill = false;  // a checking read past the 100th skill
  bool refusedSpecial = false;   // a checking read in the options of a second special
};
