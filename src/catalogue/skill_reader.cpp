#include "catalogue/skill_reader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "catalogue/encoding_check.h"
#include "catalogue/reading_position.h"
#include "catalogue/whole_file.h"
#include "catalogue/xml_guards.h"
#include "catalogue/xml_handler.h"
#include "catalogue/xml_library.h"
#include "catalogue/xml_skill.h"

using xercesc::XMLPlatformUtils;

namespace {

// The fault of a byte that is not valid UTF-8, at its own place.
CatalogueFault invalidUtf8(const char* data, size_t offset) {
  const TextPosition at = positionOf(data, offset);
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(data[offset]));
  return CatalogueFault{std::string("byte ") + byte + " at byte offset " + std::to_string(offset) +
                            " is not valid UTF-8",
                        at.line, at.column};
}

// Whether a parse asks the parser where it stands at every event, so that
// a fault is given its place, or only finds out whether there is a fault.
enum class Places { Given, NotAsked };

// One parse of the first size bytes and the checks at its end, with
// everything Xerces made inside it released before it returns. Throws the
// CatalogueFault that ends it; the caller's XmlLibrary keeps the library
// started.
void parseBytes(const char* data, size_t size, const std::string& displayName,
                const TextPosition* invalidAt, Places places, XML_Skill& skills) {
  std::unique_ptr<xercesc::XMLTranscoder> transcoder(makeShiftJisTranscoder());
  if (!transcoder) {
    throw CatalogueFault{"no Shift_JIS transcoder is available, so the catalogue cannot be read", 0,
                         0};
  }
  std::unique_ptr<xercesc::SAX2XMLReader> reader(
      xercesc::XMLReaderFactory::createXMLReader(XMLPlatformUtils::fgMemoryManager));
  ReadingPosition position;
  if (invalidAt != nullptr) position.stopAt(invalidAt->line, invalidAt->column);
  XMLHandler handler(&skills, transcoder.get(), position);
  handler.observer = skills.observer;
  handler.placesEvents = places == Places::Given;
  skills.position = &position;
  ParseGuard guard(position);
  ExternalResourceRefuser refuser(position);
  xercesc::SecurityManager security;
  security.setEntityExpansionLimit(kEntityExpansionLimit);

  reader->setContentHandler(&handler);
  reader->setErrorHandler(&guard);
  reader->setLexicalHandler(&guard);
  reader->setDeclarationHandler(&guard);
  reader->setEntityResolver(&refuser);
  reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
  reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &security);

  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(data), size,
                                    displayName.c_str());
  try {
    reader->parse(source);
    position.endParse();
    skills.finish();
    skills.position = nullptr;
  } catch (const CatalogueFault&) {
    position.endParse();
    skills.position = nullptr;
    throw;
  } catch (const xercesc::SAXParseException& e) {
    skills.position = nullptr;
    throw CatalogueFault{utf8(e.getMessage()), e.getLineNumber(), e.getColumnNumber()};
  } catch (const xercesc::XMLException& e) {
    position.endParse();
    skills.position = nullptr;
    throw CatalogueFault{utf8(e.getMessage()), position.line(), 0};
  } catch (...) {
    skills.position = nullptr;
    throw;
  }
}

// Parses the catalogue into the records of skills, and throws the fault
// that the file is to be rejected for. A UTF-8 document is parsed only up to
// its first invalid byte: a fault the parser meets at or after that place
// is the invalid byte's.
void parseCatalogue(const char* data, size_t size, const std::string& displayName, Places places,
                    XML_Skill& skills) {
  const size_t invalid = readAsUtf8(data, size) ? firstInvalidUtf8(data, size) : kNoInvalidByte;
  const size_t parsed = invalid == kNoInvalidByte ? size : invalid;
  const TextPosition at = invalid == kNoInvalidByte ? TextPosition{} : positionOf(data, invalid);
  try {
    parseBytes(data, parsed, displayName, invalid == kNoInvalidByte ? nullptr : &at, places,
               skills);
  } catch (const CatalogueFault& fault) {
    // A text found too long came before whatever stopped the parse.
    skills.throwTextCutShort();
    if (invalid != kNoInvalidByte) {
      if (std::tie(fault.line, fault.column) >= std::tie(at.line, at.column)) {
        throw invalidUtf8(data, invalid);
      }
    }
    throw;
  }
  if (invalid != kNoInvalidByte) throw invalidUtf8(data, invalid);
}

// How a reading of the records ended: read, or with the fault that ended
// it, which is the reader's own (a CatalogueFault, placed where the parse
// gave places) or the parser's or the memory's. A fault without words
// counts as none.
struct ReadingEnd {
  CatalogueFault fault;
  bool readersOwn = false;

  bool faulted() const { return !fault.what.empty(); }
};

// Reads the catalogue into the records of skills; the first fault ends it.
ReadingEnd readRecords(const char* data, size_t size, const std::string& displayName, Places places,
                       XML_Skill& skills) {
  ReadingEnd end;
  try {
    parseCatalogue(data, size, displayName, places, skills);
  } catch (const CatalogueFault& ending) {
    end.fault = ending;
    end.readersOwn = true;
  } catch (const xercesc::SAXException& e) {
    end.fault.what = utf8(e.getMessage());
  } catch (const xercesc::OutOfMemoryException&) {
    end.fault.what = "out of memory while reading the catalogue";
  } catch (const std::bad_alloc&) {
    end.fault.what = "out of memory while reading the catalogue";
  }
  return end;
}

// Reads the catalogue; the first fault ends it. With an observer the faults
// that leave the reading a sensible way on are recorded there, and the one
// that ends it (if any) is recorded last, instead of being given in error.
//
// Asking the parser where it stands at every event is a good part of the
// reader's work, and a place is needed only for a fault. So a reading
// without an observer first parses without asking; only when that parse
// meets a fault is the document read again from the start, the same way
// but placing every event, which meets the same fault and gives its place.
// The records are written again with the same values up to it; the
// ShortnameIndex, which the reading appends to, is put back first.
bool readCatalogue(const char* data, size_t size, const std::string& displayName,
                   Catalogue& catalogue, ReadingObserver* observer, std::string& error) {
  if (observer == nullptr) {
    char index[sizeof catalogue.ShortnameIndex];
    std::memcpy(index, catalogue.ShortnameIndex, sizeof index);
    XML_Skill quick(catalogue.SkillTable, catalogue.ShortnameIndex);
    const ReadingEnd end = readRecords(data, size, displayName, Places::NotAsked, quick);
    if (!end.faulted()) {
      catalogue.skillCount = quick.skillIndex + 1;
      return true;
    }
    if (!end.readersOwn) {
      error = describe(displayName, end.fault);
      return false;
    }
    std::memcpy(catalogue.ShortnameIndex, index, sizeof index);
  }
  XML_Skill skills(catalogue.SkillTable, catalogue.ShortnameIndex);
  skills.observer = observer;
  const ReadingEnd end = readRecords(data, size, displayName, Places::Given, skills);
  // A checking read leaves what it could read to be looked at.
  if (observer != nullptr) catalogue.skillCount = skills.skillIndex + 1;
  if (end.faulted()) {
    if (observer != nullptr) observer->fault(end.fault);
    error = describe(displayName, end.fault);
    return false;
  }
  catalogue.skillCount = skills.skillIndex + 1;
  return true;
}

// A fault found before or after the parse, given where it goes.
bool refuse(const std::string& displayName, const std::string& what, ReadingObserver* observer,
            std::string& error) {
  if (observer != nullptr) observer->fault(CatalogueFault{what, 0, 0});
  error = displayName + ": " + what;
  return false;
}

bool readFromMemory(const char* data, size_t size, const std::string& displayName,
                    Catalogue& catalogue, ReadingObserver* observer, std::string& error) {
  error.clear();
  if (!XmlLibrary::running()) {
    return refuse(displayName, "the XML library is not started", observer, error);
  }
  try {
    return readCatalogue(data, size, displayName, catalogue, observer, error);
  } catch (...) {
    return refuse(displayName, "unexpected failure while reading the catalogue", observer, error);
  }
}

// What keeps a file from being read, or empty when it was read.
std::string fileProblem(const FileReadResult& read) {
  switch (read.status) {
    case FileReadStatus::Read:
      break;
    case FileReadStatus::CannotOpen:
      return std::string("cannot open: ") + std::strerror(read.errorNumber);
    case FileReadStatus::CannotRead:
      return std::string("cannot read: ") + std::strerror(read.errorNumber);
    case FileReadStatus::TooLarge:
      return "larger than " + std::to_string(kMaxInputFileBytes) + " bytes";
  }
  return std::string();
}

bool readFile(const std::string& path, const std::string& displayName, Catalogue& catalogue,
              ReadingObserver* observer, std::string& error, std::string& bytes) {
  const std::string problem = fileProblem(readWholeFile(path, kMaxInputFileBytes, bytes));
  if (!problem.empty()) return refuse(displayName, problem, observer, error);
  return readFromMemory(bytes.data(), bytes.size(), displayName, catalogue, observer, error);
}

}  // namespace

bool loadSkillsFromMemory(const char* data, size_t size, const std::string& displayName,
                          Catalogue& catalogue, std::string& error) {
  return readFromMemory(data, size, displayName, catalogue, nullptr, error);
}

bool loadSkills(const std::string& path, const std::string& displayName, Catalogue& catalogue,
                std::string& error) {
  std::string bytes;
  return readFile(path, displayName, catalogue, nullptr, error, bytes);
}

bool loadSkills(const std::string& path, const std::string& displayName, Catalogue& catalogue,
                std::string& error, std::string& bytes) {
  return readFile(path, displayName, catalogue, nullptr, error, bytes);
}

bool loadSkills(const std::string& path, Catalogue& catalogue, std::string& error) {
  std::string bytes;
  return readFile(path, path, catalogue, nullptr, error, bytes);
}

void inspectSkills(const std::string& path, Catalogue& catalogue, ReadingObserver& observer) {
  std::string error;
  std::string bytes;
  readFile(path, path, catalogue, &observer, error, bytes);
}

void inspectSkillsInMemory(const char* data, size_t size, const std::string& displayName,
                           Catalogue& catalogue, ReadingObserver& observer) {
  std::string error;
  readFromMemory(data, size, displayName, catalogue, &observer, error);
}
