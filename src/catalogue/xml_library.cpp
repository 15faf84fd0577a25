/*
 * Pairs each Initialize of Xerces-C that returns with one Terminate, and keeps an XMLException
 * from a failed start as a UTF-8 message.
 */
#include "catalogue/xml_library.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

using xercesc::XMLPlatformUtils;

XmlLibrary::XmlLibrary() {
  try {
    XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale, nullptr, nullptr,
                                 nullptr);
    started_ = true;
  } catch (const xercesc::XMLException& e) {
    std::string why = "?";
    // Converting the message can itself throw when the library is not up; the reason then stays
    // "?".
    try {
      xercesc::TranscodeToStr bytes(e.getMessage(), "UTF-8");
      why.assign(reinterpret_cast<const char*>(bytes.str()), bytes.length());
    } catch (...) {
    }
    error_ = "the XML library cannot start: " + why;
  }
}

XmlLibrary::~XmlLibrary() {
  if (started_) XMLPlatformUtils::Terminate();
}

// Initialize sets this pointer and the last matching Terminate clears it, so no counter is needed
// here.
bool XmlLibrary::running() { return XMLPlatformUtils::fgTransService != nullptr; }
