#pragma once

#include <cstdint>
#include <xercesc/sax/Locator.hpp>

#include "catalogue/catalogue_fault.h"

// A place in the document: line and column from 1, as the parser counts
// them; line 0 for none.
struct DocumentPlace {
  uint64_t line = 0;
  uint64_t column = 0;
};

// Where one parse of the catalogue stands. The handlers of a parse (the
// content handler, the guards, the vocabulary of Skills.xml) share one, so
// that each places its faults without knowing the others.
//
// The parser tells where it stands only at its events, and then it stands
// at their end: just after a tag, and after a piece of text, where the
// piece stops. A text may come in many pieces (at each reference, at a
// CDATA section, every megabyte of a long text), and the piece in which a
// fault shows can end far from where the text starts. A fault of a text is
// therefore given where the text starts: just after the markup before it
// (a tag, a comment, a processing instruction, the end of a CDATA section).
class ReadingPosition {
 public:
  void setLocator(const xercesc::Locator* locator) { locator_ = locator; }

  // To be called when parse returns: the parser's locator is not valid then.
  void endParse() { locator_ = nullptr; }

  // True while the parser runs and can tell where it stands.
  bool parsing() const { return locator_ != nullptr; }

  // To be called at each event: of markup (a tag, a comment, a processing
  // instruction, the end of a CDATA section), after which a new text
  // starts, or of a piece of text.
  void noteMarkup();
  void noteText();

  // The parser's current line and column; after the parse, those of the
  // last event noted.
  uint64_t line() const { return locator_ ? locator_->getLineNumber() : event_.line; }
  uint64_t column() const { return locator_ ? locator_->getColumnNumber() : event_.column; }

  // Where the last event noted ends: for a tag, just after it.
  DocumentPlace eventEnd() const { return event_; }

  // Where the text of the last piece noted starts.
  DocumentPlace textStart() const { return textStart_; }

  // Where to give a fault found at the current event that lies at where:
  // there, unless the event reaches the invalid byte at which the bytes
  // given to the parser end. Then the text or tag it found was cut short
  // by that byte, and the fault is the byte's: it is given at the event's
  // end, from where the reader reports the byte instead.
  DocumentPlace faultPlace(DocumentPlace where) const;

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
  void note();

  const xercesc::Locator* locator_ = nullptr;
  DocumentPlace event_;
  DocumentPlace textStart_;
  DocumentPlace stop_;  // line 0: the bytes end at no invalid byte
};
