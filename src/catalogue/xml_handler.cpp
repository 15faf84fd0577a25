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

bool XMLHandler::records(const CatalogueFault& fault) const {
  if (observer == nullptr) return false;
  if (stopLine == 0) return true;
  return fault.line < stopLine || (fault.line == stopLine && fault.column < stopColumn);
}

void XMLHandler::reportAttributes(const xercesc::Attributes& attrs) const {
  for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
    observer->attribute(utf8(attrs.getQName(i)).c_str(), lastLine, lastColumn);
  }
}

void XMLHandler::setDocumentLocator(const xercesc::Locator* locator) { this->locator = locator; }

void XMLHandler::startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                              const xercesc::Attributes& attrs) {
  (void)uri;
  (void)qname;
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
    if (!records(fault)) throw;
    // A name that cannot be written names no field.
    handler->onLeftOut();
    observer->fault(fault);
    name.reset(new char[1]{});
  }
  if (observer != nullptr) reportAttributes(attrs);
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
    std::unique_ptr<char[]> name;
    try {
      name.reset(toShiftJis(transcoder, localname));
    } catch (const CatalogueFault&) {
      // Its start tag has recorded the same name already.
      if (observer == nullptr) throw;
      name.reset(new char[1]{});
    }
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
    std::unique_ptr<char[]> text;
    try {
      text.reset(toShiftJis(transcoder, copy.data()));
    } catch (CatalogueFault& fault) {
      addPosition(fault);
      if (!records(fault)) throw;
      // The text is left out, as if the element had none.
      handler->onLeftOut();
      observer->fault(fault);
      return;
    }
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
