#pragma once

#include <cstdint>
#include <vector>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/TransService.hpp>

#include "catalogue/catalogue_fault.h"
#include "catalogue/reading_observer.h"
#include "catalogue/xml_guards.h"

// Receiver of the strings the XML handler produces: element names and
// trimmed text pieces, all as Shift_JIS bytes.
class XMLPROC {
 public:
  virtual void onStart(const char* name) = 0;
  virtual void onEnd(const char* name) = 0;
  virtual void onText(const char* text) = 0;
  // A piece of text or an element name that a checking read leaves out (it
  // cannot be written in Shift_JIS); a reading without an observer ends
  // there instead.
  virtual void onLeftOut() {}

 protected:
  ~XMLPROC() = default;
};

// The SAX2 content handler: turns names and text into Shift_JIS strings and
// forwards them to an XMLPROC. It keeps the document within DocumentBounds,
// counting before it converts anything. A CatalogueFault thrown while it
// forwards leaves it with the parser's current line and column. With an
// observer, a character without a Shift_JIS form is recorded there and its
// text or name left out, and attributes are reported.
class XMLHandler : public xercesc::DefaultHandler {
 public:
  XMLHandler(XMLPROC* handler, xercesc::XMLTranscoder* transcoder)
      : handler(handler), transcoder(transcoder) {}

  void characters(const XMLCh* chars, const XMLSize_t length) override;
  void endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) override;
  void startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                    const xercesc::Attributes& attrs) override;
  // White space a grammar calls ignorable is not forwarded, only counted.
  void ignorableWhitespace(const XMLCh* chars, const XMLSize_t length) override;
  void setDocumentLocator(const xercesc::Locator* locator) override;

  // The parser's current line and column; after the parse (locator
  // cleared), those of the last event handled.
  uint64_t line() const { return locator ? locator->getLineNumber() : lastLine; }
  uint64_t column() const { return locator ? locator->getColumnNumber() : lastColumn; }

  // To be called when parse returns: the parser's locator is not valid then.
  void endParse() { locator = nullptr; }

  XMLPROC* handler;
  const xercesc::Locator* locator = nullptr;
  xercesc::XMLTranscoder* transcoder;   // one Shift_JIS transcoder for the whole parse (not owned)
  ReadingObserver* observer = nullptr;  // a checking read's (not owned)

  // Where the bytes the parser is given end at an invalid byte (line 0:
  // they do not). A fault from there on is the invalid byte's: a checking
  // read, too, ends at it instead of recording it.
  uint64_t stopLine = 0;
  uint64_t stopColumn = 0;

  // True when a checking read records the fault and goes on; false when the
  // fault ends the reading.
  bool records(const CatalogueFault& fault) const;

 private:
  void notePosition();
  void addPosition(CatalogueFault& fault) const;
  void reportAttributes(const xercesc::Attributes& attrs) const;

  DocumentBounds bounds;
  uint64_t lastLine = 0;
  uint64_t lastColumn = 0;
  std::vector<XMLCh> textCopy;  // one buffer for every text piece, so a piece allocates nothing
};
