#pragma once

#include <cstdint>
#include <xercesc/sax/Locator.hpp>

#include "catalogue/catalogue_fault.h"

// Where one parse of the catalogue stands. The handlers of a parse (the
// content handler, the guards, the vocabulary of Skills.xml) share one, so
// that each places its faults without knowing the others.
class ReadingPosition {
 public:
  void setLocator(const xercesc::Locator* locator) { locator_ = locator; }

  // To be called when parse returns: the parser's locator is not valid then.
  void endParse() { locator_ = nullptr; }

  // True while the parser runs and can tell where it stands.
  bool parsing() const { return locator_ != nullptr; }

  // Notes where the parser stands at an event, for line() and column()
  // once the parse has returned.
  void noteEvent();

  // The parser's current line and column; after the parse, those of the
  // last event noted.
  uint64_t line() const { return locator_ ? locator_->getLineNumber() : eventLine_; }
  uint64_t column() const { return locator_ ? locator_->getColumnNumber() : eventColumn_; }

  // Gives a fault without a position (line 0) that of the last event noted.
  void addTo(CatalogueFault& fault) const;

  // Where the bytes the parser is given end at an invalid byte. A fault
  // from there on is the invalid byte's: a checking read, too, ends at it
  // instead of recording it.
  void stopAt(uint64_t line, uint64_t column);

  // True when the fault lies before that invalid byte (always, when the
  // bytes do not end at one).
  bool beforeStop(const CatalogueFault& fault) const;

 private:
  const xercesc::Locator* locator_ = nullptr;
  uint64_t eventLine_ = 0;
  uint64_t eventColumn_ = 0;
  uint64_t stopLine_ = 0;  // 0: the bytes end at no invalid byte
  uint64_t stopColumn_ = 0;
};
