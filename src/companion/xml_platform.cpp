/*
 * Ties the XML library's start and stop to an object's lifetime.
 */
#include "companion/xml_platform.h"

#include <stdexcept>
#include <string>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

XmlPlatform::XmlPlatform() {
  try {
    xercesc::XMLPlatformUtils::Initialize();
  } catch (const xercesc::XMLException& e) {
    char* message = xercesc::XMLString::transcode(e.getMessage());
    const std::string what = std::string("the XML library cannot start: ") + message;
    // The transcoded message belongs to the caller, so it is copied into what and released before
    // the throw.
    xercesc::XMLString::release(&message);
    throw std::runtime_error(what);
  }
}

XmlPlatform::~XmlPlatform() { xercesc::XMLPlatformUtils::Terminate(); }
