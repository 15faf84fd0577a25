#include "catalogue/xml_handler.h"

#include <memory>
#include <vector>
#include <xercesc/util/XMLString.hpp>

#include "catalogue/shift_jis.h"

using xercesc::XMLString;

void XMLHandler::notePosition() {
  if (locator != nullptr) {
    lastLine = locator->getLineNumber();
    lastColumn = locator->getColumnNumber();
  }
}

void XMLHandler::addPosition(CatalogueFault& fault) const {
  if (fault.line == 0) {
    fault.line = lastLine;
    fault.column = lastColumn;
  }
}

void XMLHandler::setDocumentLocator(const xercesc::Locator* locator) { this->locator = locator; }

void XMLHandler::startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                              const xercesc::Attributes& attrs) {
  (void)uri;
  (void)qname;
  (void)attrs;
  notePosition();
  std::unique_ptr<char[]> name;
  try {
    bounds.enterElement();
  } catch (CatalogueFault& fault) {
    addPosition(fault);
    throw;
  }
  try {
    name.reset(toShiftJis(transcoder, localname));
  } catch (CatalogueFault& fault) {
    fault.what += " (in an element name)";
    addPosition(fault);
    throw;
  }
  try {
    handler->onStart(name.get());
  } catch (CatalogueFault& fault) {
    addPosition(fault);
    throw;
  }
}

void XMLHandler::endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) {
  (void)uri;
  (void)qname;
  notePosition();
  bounds.leaveElement();
  try {
    std::unique_ptr<char[]> name(toShiftJis(transcoder, localname));
    handler->onEnd(name.get());
  } catch (CatalogueFault& fault) {
    addPosition(fault);
    throw;
  }
}

void XMLHandler::characters(const XMLCh* chars, const XMLSize_t length) {
  notePosition();
  try {
    bounds.addText(length);
    // The parser's buffer holds no NUL (XML text cannot), so copying length
    // units gives the same string as copying up to its terminating NUL.
    std::vector<XMLCh>& copy = textCopy;
    copy.assign(chars, chars + length);
    copy.push_back(0);
    XMLString::trim(copy.data());
    std::unique_ptr<char[]> text(toShiftJis(transcoder, copy.data()));
    handler->onText(text.get());
  } catch (CatalogueFault& fault) {
    addPosition(fault);
    throw;
  }
}

void XMLHandler::ignorableWhitespace(const XMLCh* chars, const XMLSize_t length) {
  (void)chars;
  notePosition();
  try {
    bounds.addText(length);
  } catch (CatalogueFault& fault) {
    addPosition(fault);
    throw;
  }
}
