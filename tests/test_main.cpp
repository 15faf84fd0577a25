// The test program's main: the XML library is started once for the whole
// run, as the program starts it once, and every test reads catalogues with it.

#include <gtest/gtest.h>

#include <cstdio>

#include "catalogue/xml_library.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const XmlLibrary xml;
  if (!xml.started()) {
    std::fprintf(stderr, "%s\n", xml.error().c_str());
    return 1;
  }
  return RUN_ALL_TESTS();
}
