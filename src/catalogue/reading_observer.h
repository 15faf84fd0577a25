#pragma once

#include <cstdint>

#include "catalogue/catalogue_fault.h"

// A checking read of the catalogue tells an observer what it meets, so that
// a checker can judge the file without parsing it a second time. skill-battle
// reads without one: the first fault ends its reading.

// A start tag, as the reader took it: a field it stores into, the skill
// element, or a name that is no field (fieldCode kNoFieldCode for the last
// two). Field elements the reader refuses are faults instead.
struct ElementSeen {
  const char* name;    // Shift_JIS
  int32_t fieldCode;   // the row of kSkillFields, or kNoFieldCode
  int32_t skillIndex;  // the skill it lies in; -1 before the first one
  uint64_t line;
  uint64_t column;
};

class ReadingObserver {
 public:
  // A fault skill-battle rejects the file for. The reading goes on past the
  // refused input where it sensibly can.
  virtual void fault(const CatalogueFault& fault) = 0;

  // Every start tag the reader takes, in document order.
  virtual void element(const ElementSeen& element) = 0;

  // An attribute (its name in UTF-8) of the element that starts at line and
  // column; the reader reads no attribute.
  virtual void attribute(const char* name, uint64_t line, uint64_t column) = 0;

  // A piece of text the reader stores into the field of the last element
  // given to element() (Shift_JIS, trimmed).
  virtual void text(const char* text) = 0;

 protected:
  ~ReadingObserver() = default;
};
