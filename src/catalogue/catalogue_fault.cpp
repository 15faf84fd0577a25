#include "catalogue/catalogue_fault.h"

#include <xercesc/util/TransService.hpp>

std::string describe(const std::string& displayName, const CatalogueFault& fault) {
  std::string message = displayName + ": ";
  if (fault.line > 0) {
    message += "line " + std::to_string(fault.line);
    if (fault.column > 0) message += ", column " + std::to_string(fault.column);
    message += ": ";
  }
  return message + fault.what;
}

std::string utf8(const XMLCh* text) {
  if (text == nullptr) return std::string();
  try {
    xercesc::TranscodeToStr bytes(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(bytes.str()), bytes.length());
  } catch (...) {
    // A failed conversion costs only this text, not the message that needs it.
    return "?";
  }
}
