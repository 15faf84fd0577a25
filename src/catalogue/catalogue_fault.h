#pragma once

#include <cstdint>
#include <string>
#include <xercesc/util/XercesDefs.hpp>

// A fault that ends the reading of the catalogue. The handler adds the
// position in the file where the parser stood when the fault was found;
// line 0 means no position.
struct CatalogueFault {
  std::string what;
  uint64_t line = 0;
  uint64_t column = 0;
};

// The one-line message of a fault: "NAME: line L, column C: what", the
// position left out where the fault has none.
std::string describe(const std::string& displayName, const CatalogueFault& fault);

// UTF-8 form of a Xerces string, for messages ("?" when it cannot be made).
std::string utf8(const XMLCh* text);
