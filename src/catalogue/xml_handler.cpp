#include "catalogue/xml_handler.h"

#include <memory>
#include <vector>
#include <xercesc/util/XMLString.hpp>

#include "catalogue/shift_jis.h"

using xercesc::XMLString;

void XMLHandler::placeInText(CatalogueFault& fault) const {
  if (fault.line != 0) return;
  const DocumentPlace at = position.faultPlace(position.textStart());
  fault.line = at.line;
  fault.column = at.column;
}

bool XMLHandler::records(const CatalogueFault& fault) const {
  return observer != nullptr && position.beforeStop(fault);
}

void XMLHandler::reportAttributes(const xercesc::Attributes& attrs) const {
  for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
    observer->attribute(utf8(attrs.getQName(i)).c_str(), position.line(), position.column());
  }
}

void XMLHandler::setDocumentLocator(const xercesc::Locator* locator) {
  position.setLocator(locator);
}

void XMLHandler::startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                              const xercesc::Attributes& attrs) {
  (void)uri;
  (void)qname;
  position.noteMarkup();
  std::unique_ptr<char[]> name;
  try {
    bounds.enterElement();
  } catch (CatalogueFault& fault) {
    position.addTo(fault);
    throw;
  }
  try {
    name.reset(toShiftJis(transcoder, localname));
  } catch (CatalogueFault& fault) {
    fault.what += " (in an element name)";
    position.addTo(fault);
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
    position.addTo(fault);
    throw;
  }
}

void XMLHandler::endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) {
  (void)uri;
  (void)qname;
  position.noteMarkup();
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
    position.addTo(fault);
    throw;
  }
}

void XMLHandler::characters(const XMLCh* chars, const XMLSize_t length) {
  position.noteText();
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
      placeInText(fault);
      if (!records(fault)) throw;
      // The text is left out, as if the element had none.
      handler->onLeftOut();
      observer->fault(fault);
      return;
    }
    handler->onText(text.get());
  } catch (CatalogueFault& fault) {
    placeInText(fault);
    throw;
  }
}

void XMLHandler::ignorableWhitespace(const XMLCh* chars, const XMLSize_t length) {
  (void)chars;
  position.noteText();
  try {
    bounds.addText(length);
  } catch (CatalogueFault& fault) {
    placeInText(fault);
    throw;
  }
}

void XMLHandler::processingInstruction(const XMLCh* target, const XMLCh* data) {
  (void)target;
  (void)data;
  position.noteMarkup();
}
