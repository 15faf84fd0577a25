#include "catalogue/xml_guards.h"

#include <string>
#include <xercesc/util/XMLString.hpp>

#include "catalogue/catalogue_fault.h"

namespace {

// A fault where the parser stands.
[[noreturn]] void failHere(const std::string& what, const ReadingPosition& position) {
  CatalogueFault fault;
  fault.what = what;
  if (position.parsing()) {
    fault.line = position.line();
    fault.column = position.column();
  }
  throw fault;
}

[[noreturn]] void refuse(const std::string& what, const ReadingPosition& position) {
  failHere(what + " (the catalogue may not refer to other files or URLs)", position);
}

}  // namespace

void DocumentBounds::enterElement() {
  depth_ += 1;
  // The root counts as depth 1, so 64 nested elements pass and the 65th throws.
  if (depth_ > kMaxXmlDepth) {
    throw CatalogueFault{"elements nested more than " + std::to_string(kMaxXmlDepth) +
                             " deep (a catalogue needs four or five levels)",
                         0, 0};
  }
}

void DocumentBounds::addText(uint64_t units) {
  textUnits_ += units;
  // The total runs over the whole document: exactly 8388608 units pass, one more throws.
  if (textUnits_ > kMaxXmlTextUnits) {
    throw CatalogueFault{"more than " + std::to_string(kMaxXmlTextUnits) +
                             " characters of text, entities expanded (a catalogue holds far "
                             "less)",
                         0, 0};
  }
}

xercesc::InputSource* ExternalResourceRefuser::resolveEntity(const XMLCh* publicId,
                                                             const XMLCh* systemId) {
  (void)publicId;
  // Must not return: a null result would tell Xerces to open the system identifier itself.
  refuse("external resource '" + utf8(systemId) + "' is not allowed", position_);
}

void ParseGuard::fatalError(const xercesc::SAXParseException& e) {
  CatalogueFault fault;
  fault.what = utf8(e.getMessage());
  fault.line = e.getLineNumber();
  fault.column = e.getColumnNumber();
  throw fault;
}

void ParseGuard::startDTD(const XMLCh* name, const XMLCh* publicId, const XMLCh* systemId) {
  (void)name;
  (void)publicId;
  // A DOCTYPE with only an internal subset has no system identifier and passes; its entities are
  // then checked one by one in internalEntityDecl.
  if (systemId != nullptr && *systemId != 0) {
    refuse("external DTD '" + utf8(systemId) + "' is not allowed", position_);
  }
}

void ParseGuard::internalEntityDecl(const XMLCh* name, const XMLCh* value) {
  const uint64_t units = value ? xercesc::XMLString::stringLen(value) : 0;
  // A value of 8192 units passes, 8193 throws; a null value counts as empty.
  if (units > kMaxEntityUnits) {
    failHere("entity '" + utf8(name) + "' holds " + std::to_string(units) +
                 " characters (an entity holds at most " + std::to_string(kMaxEntityUnits) + ")",
             position_);
  }
}

void ParseGuard::comment(const XMLCh* chars, const XMLSize_t length) {
  (void)chars;
  (void)length;
  position_.noteMarkup();
}

void ParseGuard::endCDATA() { position_.noteMarkup(); }
