#pragma once

#include <cstdint>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

#include "catalogue/reading_position.h"

// What keeps a hostile Skills.xml from making the reader slow, large or
// leave its own bytes: bounds on the document's shape and size, and refusal
// of everything external.

// Elements a catalogue may nest: a real one needs four or five levels (root,
// skill, field, perhaps a special's options). Without a bound the parser's
// namespace bookkeeping grows quadratically with the depth.
inline constexpr int kMaxXmlDepth = 64;

// Characters of text (UTF-16 units, entities expanded, white space between
// elements included) a catalogue may deliver in all. A hundred skills of
// ninety-nine-byte texts come to well under a megabyte.
inline constexpr uint64_t kMaxXmlTextUnits = uint64_t{8} * 1024 * 1024;

// Entity references a catalogue may expand in all; a document that needs
// more (an entity expansion bomb) is rejected by the parser itself.
inline constexpr XMLSize_t kEntityExpansionLimit = 1000;

// Characters the value of one internal entity may hold. With the bound on
// expansions this bounds all expanded text, also inside attribute values,
// which the parser builds whole before any handler sees them.
inline constexpr uint64_t kMaxEntityUnits = 8 * 1024;

// Counts depth and text as the parser delivers them, and throws a
// CatalogueFault at the first element or piece of text beyond a bound,
// before anything of it is converted.
class DocumentBounds {
 public:
  void enterElement();
  void leaveElement() { depth_ -= 1; }
  void addText(uint64_t units);

 private:
  int depth_ = 0;
  uint64_t textUnits_ = 0;
};

// Refuses every external resource the parser asks for (external entities,
// parameter entities, schemas named by xsi attributes): the catalogue is read
// from its own bytes only. An external DTD is refused earlier, by ParseGuard.
class ExternalResourceRefuser final : public xercesc::EntityResolver {
 public:
  explicit ExternalResourceRefuser(const ReadingPosition& position) : position_(position) {}

  xercesc::InputSource* resolveEntity(const XMLCh* publicId, const XMLCh* systemId) override;

 private:
  const ReadingPosition& position_;
};

// Turns the parser's fatal errors into a CatalogueFault and lets validity
// errors and warnings pass (SAX2 validates by default; a catalogue has no
// grammar). Also rejects a document type declaration with an external DTD
// and an internal entity longer than kMaxEntityUnits. As the parse's
// lexical handler it notes comments and the ends of CDATA sections in the
// position: a text after one starts there.
class ParseGuard final : public xercesc::DefaultHandler {
 public:
  explicit ParseGuard(ReadingPosition& position) : position_(position) {}

  void warning(const xercesc::SAXParseException&) override {}
  void error(const xercesc::SAXParseException&) override {}
  void fatalError(const xercesc::SAXParseException& e) override;
  void startDTD(const XMLCh* name, const XMLCh* publicId, const XMLCh* systemId) override;
  void internalEntityDecl(const XMLCh* name, const XMLCh* value) override;
  void comment(const XMLCh* chars, const XMLSize_t length) override;
  // The parser tells of a CDATA section's start only after its end, so the
  // start is not noted: a text in it starts where the section does.
  void endCDATA() override;

 private:
  ReadingPosition& position_;
};
