#include "catalogue/xml_handler.h"

#include <memory>
#include <vector>

#include "catalogue/shift_jis.h"

namespace {

// White space as XML has it, which a text loses at both ends.
bool isXmlSpace(XMLCh unit) { return unit == 0x20 || unit == 0x09 || unit == 0x0A || unit == 0x0D; }

}  // namespace

// Element names and the white space between elements are printable ASCII,
// which Shift_JIS holds unchanged: those are narrowed into bytes, and only
// other text goes through the transcoder (toShiftJis, which throws the
// fault of a character without a Shift_JIS form).
const char* XMLHandler::asShiftJis(const XMLCh* units, size_t length, std::string& bytes) {
  bytes.resize(length);
  for (size_t i = 0; i < length; ++i) {
    if (!passesUnchanged(units[i])) {
      // The transcoder takes a NUL-terminated string.
      unitCopy.assign(units, units + length);
      unitCopy.push_back(0);
      converted.reset(toShiftJis(transcoder, unitCopy.data()));
      return converted.get();
    }
    bytes[i] = static_cast<char>(units[i]);
  }
  return bytes.c_str();
}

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
  if (placesEvents) position.setLocator(locator);
}

void XMLHandler::startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                              const xercesc::Attributes& attrs) {
  (void)uri;
  (void)qname;
  position.noteMarkup();
  try {
    bounds.enterElement();
  } catch (CatalogueFault& fault) {
    position.addTo(fault);
    throw;
  }
  const char* name = "";
  try {
    name = asShiftJis(localname, std::char_traits<XMLCh>::length(localname), nameBytes);
  } catch (CatalogueFault& fault) {
    fault.what += " (in an element name)";
    position.addTo(fault);
    if (!records(fault)) throw;
    // A name that cannot be written names no field.
    handler->onLeftOut();
    observer->fault(fault);
  }
  if (observer != nullptr) reportAttributes(attrs);
  try {
    handler->onStart(name);
  } catch (CatalogueFault& fault) {
    position.addTo(fault);
    throw;
  }
}

void XMLHandler::endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) {
  (void)uri;
  (void)qname;
  (void)localname;
  position.noteMarkup();
  bounds.leaveElement();
  try {
    // Its name is its start tag's, which has been converted (or refused) there.
    handler->onEnd();
  } catch (CatalogueFault& fault) {
    position.addTo(fault);
    throw;
  }
}

void XMLHandler::characters(const XMLCh* chars, const XMLSize_t length) {
  position.noteText();
  try {
    bounds.addText(length);
    // The parser's buffer holds no NUL (XML text cannot), so the piece is
    // its length units.
    size_t begin = 0;
    size_t end = length;
    while (begin < end && isXmlSpace(chars[begin])) ++begin;
    while (end > begin && isXmlSpace(chars[end - 1])) --end;
    const char* text = nullptr;
    try {
      text = asShiftJis(chars + begin, end - begin, textBytes);
    } catch (CatalogueFault& fault) {
      placeInText(fault);
      if (!records(fault)) throw;
      // The text is left out, as if the element had none.
      handler->onLeftOut();
      observer->fault(fault);
      return;
    }
    handler->onText(text);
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
