// The least that any program reading the catalogue has to do with the XML
// library: start it, parse the file with a SAX2 reader whose content handler
// ignores everything, and shut it down. compare.sh times the whole program
// against this.
//
//   bench-baseline [catalogue]     (default: Skills.xml in the current folder)

#include <cstdio>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace {

class IgnoreEverything : public xercesc::DefaultHandler {};

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "Skills.xml";
  try {
    xercesc::XMLPlatformUtils::Initialize();
  } catch (const xercesc::XMLException&) {
    std::fprintf(stderr, "bench-baseline: the XML library cannot be started\n");
    return 1;
  }
  int status = 0;
  {
    xercesc::SAX2XMLReader* reader =
        xercesc::XMLReaderFactory::createXMLReader(xercesc::XMLPlatformUtils::fgMemoryManager);
    IgnoreEverything handler;
    reader->setContentHandler(&handler);
    try {
      reader->parse(path);
    } catch (...) {
      std::fprintf(stderr, "bench-baseline: %s cannot be parsed\n", path);
      status = 1;
    }
    delete reader;
  }
  xercesc::XMLPlatformUtils::Terminate();
  return status;
}
