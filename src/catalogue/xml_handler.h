#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/TransService.hpp>

#include "catalogue/catalogue_fault.h"
#include "catalogue/reading_observer.h"
#include "catalogue/reading_position.h"
#include "catalogue/xml_guards.h"
#include "catalogue/xml_proc.h"

// The SAX2 content handler: turns names and text into Shift_JIS strings and
// forwards them to an XMLPROC. It keeps the document within DocumentBounds,
// counting before it converts anything. Each event is noted in the parse's
// ReadingPosition; a CatalogueFault without a position that is thrown while
// it forwards leaves it with the place of the text it is about (where the
// text starts) or else of the event (just after a tag). With an
// observer, a character without a Shift_JIS form is recorded there and its
// text or name left out, and attributes are reported.
class XMLHandler : public xercesc::DefaultHandler {
 public:
  XMLHandler(XMLPROC* handler, xercesc::XMLTranscoder* transcoder, ReadingPosition& position)
      : handler(handler), transcoder(transcoder), position(position) {}

  void characters(const XMLCh* chars, const XMLSize_t length) override;
  void endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) override;
  void startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                    const xercesc::Attributes& attrs) override;
  // White space a grammar calls ignorable is not forwarded, only counted.
  void ignorableWhitespace(const XMLCh* chars, const XMLSize_t length) override;
  // Noted only: the text after it starts a new text.
  void processingInstruction(const XMLCh* target, const XMLCh* data) override;
  void setDocumentLocator(const xercesc::Locator* locator) override;

  XMLPROC* handler;
  xercesc::XMLTranscoder* transcoder;   // one Shift_JIS transcoder for the whole parse (not owned)
  ReadingPosition& position;            // the parse's (not owned)
  ReadingObserver* observer = nullptr;  // a checking read's (not owned)
  // False for a parse that only finds out whether the document has a fault:
  // it never asks the parser where it stands, and places nothing.
  bool placesEvents = true;

  // True when a checking read records the fault and goes on; false when the
  // fault ends the reading.
  bool records(const CatalogueFault& fault) const;

 private:
  void placeInText(CatalogueFault& fault) const;
  void reportAttributes(const xercesc::Attributes& attrs) const;
  const char* asShiftJis(const XMLCh* units, size_t length, std::string& bytes);

  DocumentBounds bounds;
  // One buffer for every name, one for every text piece, so that a piece
  // allocates nothing.
  std::string nameBytes;
  std::string textBytes;
  std::vector<XMLCh> unitCopy;        // a piece for the transcoder
  std::unique_ptr<char[]> converted;  // a piece the transcoder converted
};
