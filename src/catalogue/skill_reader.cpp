#include "catalogue/skill_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "catalogue/elements.h"
#include "catalogue/limits.h"
#include "catalogue/saturating.h"
#include "catalogue/xml_library.h"

using xercesc::XMLPlatformUtils;
using xercesc::XMLString;

namespace {

// SkillField: the field that the current element's text goes to.
enum SkillField : int32_t {
  kNoField = 0,
  kLevel = 1,
  kShortname = 2,
  kName = 3,
  kCost = 4,
  kSpeed = 5,
  kBreflect = 6,
  kMaxuse = 7,
  kLimited = 8,
  kKeep = 9,
  kProtection = 10,
  kCure = 11,
  kDamage = 12,
  kBuff = 13,
  kDebuff = 14,
  kGetskill = 15,
  kAlchemy = 16,
  kSpecial = 17,
  kOption = 18,
  kOptionElement = 19,
  kPrevent = 20,
};

struct FieldName {
  const char* name;
  SkillField code;
};

// The field elements in the order onStart compares them ("skill" first,
// handled on its own).
constexpr FieldName kFieldNames[] = {
    {"level", kLevel},
    {"shortname", kShortname},
    {"name", kName},
    {"cost", kCost},
    {"speed", kSpeed},
    {"breflect", kBreflect},
    {"maxuse", kMaxuse},
    {"limited", kLimited},
    {"keep", kKeep},
    {"cure", kCure},
    {"damage", kDamage},
    {"buff", kBuff},
    {"debuff", kDebuff},
    {"getskill", kGetskill},
    {"protection", kProtection},
    {"alchemy", kAlchemy},
    {"special", kSpecial},
    {"option", kOption},
    {"option_element", kOptionElement},
    {"prevent", kPrevent},
};

// Converts as atoi does (leading white space, an optional sign, the leading
// digits, 0 when there are none), but clamps a value beyond 32 bits to the
// 32-bit range instead of overflowing.
int32_t integerText(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  // Past 2^32 the value is clamped anyway; stop growing so it cannot overflow.
  constexpr int64_t kBeyond = int64_t{1} << 32;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (value < kBeyond) value = value * 10 + (*p - '0');
  }
  return clamp32(negative ? -value : value);
}

// UTF-8 form of a Xerces string, for messages.
std::string utf8(const XMLCh* text) {
  if (text == nullptr) return std::string();
  try {
    xercesc::TranscodeToStr bytes(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(bytes.str()), bytes.length());
  } catch (...) {
    return "?";
  }
}

std::string codePointLabel(uint32_t codePoint) {
  char label[16];
  std::snprintf(label, sizeof label, "U+%04X", static_cast<unsigned>(codePoint));
  return label;
}

// Transcodes units [0, count) of text to Shift_JIS in blocks of 1024, appending
// to out. False when a character has no Shift_JIS form (the transcoder is
// told to throw rather than substitute).
bool transcodeUnits(xercesc::XMLTranscoder* transcoder, const XMLCh* text, XMLSize_t count,
                    std::string& out) {
  constexpr XMLSize_t kBlock = 1024;
  XMLByte block[kBlock + 4];
  XMLSize_t done = 0;
  while (done < count) {
    const XMLSize_t units = count - done < kBlock ? count - done : kBlock;
    XMLSize_t used = 0;
    XMLSize_t bytes = 0;
    try {
      bytes = transcoder->transcodeTo(text + done, units, block, kBlock, used,
                                      xercesc::XMLTranscoder::UnRep_Throw);
    } catch (const xercesc::XMLException&) {
      return false;
    }
    if (used == 0) return false;  // no progress: nothing more can be converted
    std::memset(block + bytes, 0, 4);
    out.append(reinterpret_cast<const char*>(block), bytes);
    done += used;
  }
  return true;
}

// Finds the first character of text (a surrogate pair counting as one) that
// a fresh Shift_JIS transcoder cannot convert on its own.
std::string firstUnconvertible(const XMLCh* text, XMLSize_t count) {
  std::unique_ptr<xercesc::XMLTranscoder> probe(makeShiftJisTranscoder());
  for (XMLSize_t i = 0; i < count;) {
    uint32_t codePoint = text[i];
    XMLSize_t width = 1;
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      width = 2;
    }
    std::string ignored;
    if (!probe || !transcodeUnits(probe.get(), text + i, width, ignored)) {
      return codePointLabel(codePoint);
    }
    // A failed conversion may leave state behind; start each probe afresh.
    probe.reset(makeShiftJisTranscoder());
    i += width;
  }
  return std::string();
}

// Refuses every external resource the parser asks for (external entities,
// parameter entities, schemas named by xsi attributes): the catalogue is read
// from its own bytes only. An external DTD is refused earlier, by ParseGuard.
class ExternalResourceRefuser final : public xercesc::EntityResolver {
 public:
  explicit ExternalResourceRefuser(const XMLHandler& position) : position_(position) {}

  xercesc::InputSource* resolveEntity(const XMLCh* publicId, const XMLCh* systemId) override {
    (void)publicId;
    CatalogueFault fault;
    fault.what = "external resource '" + utf8(systemId) +
                 "' is not allowed (the catalogue may not refer to other files or URLs)";
    if (position_.locator != nullptr) {
      fault.line = position_.locator->getLineNumber();
      fault.column = position_.locator->getColumnNumber();
    }
    throw fault;
  }

 private:
  const XMLHandler& position_;
};

// Turns the parser's fatal errors into a CatalogueFault and lets validity
// errors and warnings pass (SAX2 validates by default; a catalogue has no
// grammar). Also rejects a document type declaration with an external DTD.
class ParseGuard final : public xercesc::DefaultHandler {
 public:
  explicit ParseGuard(const XMLHandler& position) : position_(position) {}

  void warning(const xercesc::SAXParseException&) override {}
  void error(const xercesc::SAXParseException&) override {}
  void fatalError(const xercesc::SAXParseException& e) override {
    CatalogueFault fault;
    fault.what = utf8(e.getMessage());
    fault.line = e.getLineNumber();
    fault.column = e.getColumnNumber();
    throw fault;
  }
  void startDTD(const XMLCh* name, const XMLCh* publicId, const XMLCh* systemId) override {
    (void)name;
    (void)publicId;
    if (systemId != nullptr && *systemId != 0) {
      CatalogueFault fault;
      fault.what = "external DTD '" + utf8(systemId) +
                   "' is not allowed (the catalogue may not refer to other files or URLs)";
      if (position_.locator != nullptr) {
        fault.line = position_.locator->getLineNumber();
        fault.column = position_.locator->getColumnNumber();
      }
      throw fault;
    }
  }

 private:
  const XMLHandler& position_;
};

// Entity references a catalogue may expand in all; a document that needs
// more (an entity expansion bomb) is rejected.
constexpr XMLSize_t kEntityExpansionLimit = 1000;

std::string describe(const std::string& displayName, const CatalogueFault& fault) {
  std::string message = displayName + ": ";
  if (fault.line > 0) {
    message += "line " + std::to_string(fault.line);
    if (fault.column > 0) message += ", column " + std::to_string(fault.column);
    message += ": ";
  }
  return message + fault.what;
}

// One parse with everything Xerces made inside it released before it returns.
// The library is kept started by the caller's XmlLibrary.
bool parseCatalogue(const char* data, size_t size, const std::string& displayName,
                    Catalogue& catalogue, std::string& error) {
  std::unique_ptr<xercesc::XMLTranscoder> transcoder(makeShiftJisTranscoder());
  if (!transcoder) {
    error = displayName + ": no Shift_JIS transcoder is available, so the catalogue cannot be read";
    return false;
  }
  std::unique_ptr<xercesc::SAX2XMLReader> reader(
      xercesc::XMLReaderFactory::createXMLReader(XMLPlatformUtils::fgMemoryManager));
  XML_Skill skills(catalogue.SkillTable, catalogue.ShortnameIndex);
  XMLHandler handler(&skills, transcoder.get());
  skills.position = &handler;
  ParseGuard guard(handler);
  ExternalResourceRefuser refuser(handler);
  xercesc::SecurityManager security;
  security.setEntityExpansionLimit(kEntityExpansionLimit);

  reader->setContentHandler(&handler);
  reader->setErrorHandler(&guard);
  reader->setLexicalHandler(&guard);
  reader->setEntityResolver(&refuser);
  reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
  reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &security);

  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(data), size,
                                    displayName.c_str());
  try {
    reader->parse(source);
    handler.endParse();
    skills.finish();
  } catch (const CatalogueFault& fault) {
    handler.endParse();
    error = describe(displayName, fault);
    return false;
  } catch (const xercesc::SAXParseException& e) {
    CatalogueFault fault{utf8(e.getMessage()), e.getLineNumber(), e.getColumnNumber()};
    error = describe(displayName, fault);
    return false;
  } catch (const xercesc::SAXException& e) {
    error = displayName + ": " + utf8(e.getMessage());
    return false;
  } catch (const xercesc::OutOfMemoryException&) {
    error = displayName + ": out of memory while reading the catalogue";
    return false;
  } catch (const xercesc::XMLException& e) {
    handler.endParse();
    CatalogueFault fault{utf8(e.getMessage()), handler.line(), 0};
    error = describe(displayName, fault);
    return false;
  } catch (const std::bad_alloc&) {
    error = displayName + ": out of memory while reading the catalogue";
    return false;
  }
  catalogue.skillCount = skills.skillIndex + 1;
  return true;
}

}  // namespace

// ---- XML_Skill --------------------------------------------------------------

XML_Skill::XML_Skill(SkillDef* records, char* shortnameList)
    : records(records),
      shortnameList(shortnameList),
      shortnameListLength(strnlen(shortnameList, kShortnameIndexSize - 1)) {}

uint64_t XML_Skill::currentLine() const { return position ? position->line() : 0; }

std::string XML_Skill::skillLabel() const { return "skill " + std::to_string(skillIndex + 1); }

void XML_Skill::fail(const std::string& what) const { throw CatalogueFault{what, 0, 0}; }

// Every skill must append exactly one two-byte shortname to the index, or
// every later skill would be found at the wrong place.
void XML_Skill::checkShortnameOfCurrentSkill() const {
  if (skillIndex < 0) return;
  if (shortnamePiecesOfSkill == 0) {
    std::string where = skillLine > 0 ? " (started on line " + std::to_string(skillLine) + ")" : "";
    fail(skillLabel() + where +
         " has no shortname; every skill needs exactly one shortname of 2 bytes "
         "(one double-byte character), or the ShortnameIndex no longer lines up");
  }
}

void XML_Skill::onStart(const char* name) {
  if (std::strcmp(name, "skill") == 0) {
    checkShortnameOfCurrentSkill();
    if (skillIndex + 1 >= kMaxSkills) {
      fail("skill " + std::to_string(skillIndex + 2) + ": more than " + std::to_string(kMaxSkills) +
           " skills (the catalogue holds at most " + std::to_string(kMaxSkills) + ")");
    }
    skillIndex += 1;
    costIndex = -1;
    specialIndex = -1;
    shortnameBytesOfSkill = 0;
    shortnamePiecesOfSkill = 0;
    skillLine = currentLine();
    return;
  }
  for (const FieldName& field : kFieldNames) {
    if (std::strcmp(name, field.name) != 0) continue;
    if (skillIndex < 0) {
      fail(std::string("element '") + field.name +
           "' before the first 'skill' element: it belongs to no skill");
    }
    if (field.code == kSpecial) {
      if (specialIndex + 1 >= 1) {
        fail(skillLabel() + ": a second 'special' (a skill holds one special)");
      }
      specialIndex += 1;
      optionIndex = -1;
    } else if (field.code == kOption) {
      if (specialIndex < 0) {
        fail(skillLabel() + ": 'option' before the first 'special' of the skill");
      }
      if (optionIndex + 1 >= kOptions) {
        fail(skillLabel() + ": more than " + std::to_string(kOptions) +
             " 'option' values for its special (a special holds at most " +
             std::to_string(kOptions) + ")");
      }
      optionIndex += 1;
    }
    fieldCode = field.code;
    return;
  }
}

void XML_Skill::onEnd(const char* name) {
  (void)name;
  fieldCode = kNoField;
}

void XML_Skill::storeText(char* field, const char* fieldName, const char* text) const {
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(kMaxTextBytes)) {
    fail(skillLabel() + ": the text of '" + fieldName + "' is " + std::to_string(length) +
         " bytes in Shift_JIS (a text holds at most " + std::to_string(kMaxTextBytes) + " bytes)");
  }
  std::memcpy(field, text, length + 1);
}

void XML_Skill::storeShortname(const char* text) {
  const size_t length = std::strlen(text);
  if (length > 0) {
    if (shortnamePiecesOfSkill > 0) {
      fail(skillLabel() +
           ": a second shortname text; every skill needs exactly one shortname of 2 bytes "
           "(one double-byte character), or the ShortnameIndex no longer lines up");
    }
    if (length != static_cast<size_t>(kShortnameBytes)) {
      fail(skillLabel() + ": the shortname is " + std::to_string(length) +
           " bytes in Shift_JIS; it must be exactly 2 bytes (one double-byte character), "
           "or the ShortnameIndex no longer lines up");
    }
    if (shortnameListLength + length > static_cast<size_t>(kShortnameIndexSize - 1)) {
      fail(skillLabel() + ": the ShortnameIndex is full");
    }
  }
  SkillDef& record = records[skillIndex];
  storeText(record.shortname, "shortname", text);
  std::memcpy(shortnameList + shortnameListLength, text, length + 1);
  shortnameListLength += length;
  shortnameBytesOfSkill += static_cast<int>(length);
  if (length > 0) shortnamePiecesOfSkill += 1;
}

void XML_Skill::onText(const char* text) {
  if (fieldCode == kNoField) return;
  // onStart lets no field element through before the first skill.
  SkillDef& record = records[skillIndex];
  switch (fieldCode) {
    case kLevel:
      record.level = integerText(text);
      break;
    case kSpeed:
      record.speed = integerText(text);
      break;
    case kMaxuse:
      record.maxuse = integerText(text);
      break;
    case kLimited:
      record.limited = integerText(text);
      break;
    case kKeep:
      record.keep = integerText(text);
      break;
    case kCure:
      record.cure = integerText(text);
      break;
    case kDamage:
      record.damage = integerText(text);
      break;
    case kPrevent:
      record.prevent = integerText(text);
      break;
    case kBreflect:
      record.breflect = integerText(text) == 1 ? 1 : 0;
      break;
    case kName:
      storeText(record.name, "name", text);
      break;
    case kBuff:
      storeText(record.buff, "buff", text);
      break;
    case kDebuff:
      storeText(record.debuff, "debuff", text);
      break;
    case kGetskill:
      storeText(record.getskill, "getskill", text);
      break;
    case kAlchemy:
      storeText(record.alchemy, "alchemy", text);
      break;
    case kOptionElement:
      storeText(record.option_element, "option_element", text);
      break;
    case kShortname:
      storeShortname(text);
      break;
    case kCost:
      // Each piece takes the next cost position, also an empty one.
      if (costIndex + 1 >= kCostStrings) {
        fail(skillLabel() + ": a third 'cost' text (a skill holds at most " +
             std::to_string(kCostStrings) + " cost strings)");
      }
      storeText(record.cost[costIndex + 1], "cost", text);
      costIndex += 1;
      break;
    case kProtection:
      // A whole-text match: only a text that is exactly one element name.
      for (int e = 0; e < kElementCount; ++e) {
        if (std::strcmp(text, ElementNames[e]) == 0) record.protection[e] = 1;
      }
      break;
    case kSpecial:
      storeText(record.special, "special", text);
      break;
    case kOption:
      record.option[optionIndex] = integerText(text);
      break;
    default:
      break;
  }
}

void XML_Skill::finish() const {
  try {
    checkShortnameOfCurrentSkill();
  } catch (CatalogueFault& fault) {
    fault.line = currentLine();  // the last line the parser reported
    throw;
  }
}

// ---- XMLHandler -------------------------------------------------------------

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

void XMLHandler::setDocumentLocator(const xercesc::Locator* locator) { this->locator = locator; }

void XMLHandler::startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                              const xercesc::Attributes& attrs) {
  (void)uri;
  (void)qname;
  (void)attrs;
  notePosition();
  std::unique_ptr<char[]> name;
  try {
    name.reset(toShiftJis(transcoder, localname));
  } catch (CatalogueFault& fault) {
    fault.what += " (in an element name)";
    addPosition(fault);
    throw;
  }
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
  try {
    std::unique_ptr<char[]> name(toShiftJis(transcoder, localname));
    handler->onEnd(name.get());
  } catch (CatalogueFault& fault) {
    addPosition(fault);
    throw;
  }
}

void XMLHandler::characters(const XMLCh* chars, const XMLSize_t length) {
  notePosition();
  try {
    // The parser's buffer holds no NUL (XML text cannot), so copying length
    // units gives the same string as copying up to its terminating NUL.
    std::vector<XMLCh> copy(chars, chars + length);
    copy.push_back(0);
    XMLString::trim(copy.data());
    std::unique_ptr<char[]> text(toShiftJis(transcoder, copy.data()));
    handler->onText(text.get());
  } catch (CatalogueFault& fault) {
    addPosition(fault);
    throw;
  }
}

// ---- Shift_JIS conversion -----------------------------------------------------

xercesc::XMLTranscoder* makeShiftJisTranscoder() {
  if (XMLPlatformUtils::fgTransService == nullptr) return nullptr;
  xercesc::XMLTransService::Codes result = xercesc::XMLTransService::Ok;
  xercesc::XMLTranscoder* transcoder = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(
      "Shift_JIS", result, 1024, XMLPlatformUtils::fgMemoryManager);
  if (result != xercesc::XMLTransService::Ok) {
    delete transcoder;
    return nullptr;
  }
  return transcoder;
}

char* toShiftJis(xercesc::XMLTranscoder* transcoder, const XMLCh* text) {
  if (transcoder == nullptr) {
    throw CatalogueFault{"no Shift_JIS transcoder is available", 0, 0};
  }
  const XMLSize_t count = text ? XMLString::stringLen(text) : 0;
  // Names and the white space between elements are plain ASCII, which
  // Shift_JIS holds unchanged: those need no trip through the transcoder.
  bool ascii = true;
  for (XMLSize_t i = 0; i < count && ascii; ++i) ascii = passesUnchanged(text[i]);
  if (ascii) {
    char* result = new char[count + 1];
    for (XMLSize_t i = 0; i < count; ++i) result[i] = static_cast<char>(text[i]);
    result[count] = '\0';
    return result;
  }
  std::string bytes;
  if (!transcodeUnits(transcoder, text, count, bytes)) {
    const std::string culprit = firstUnconvertible(text, count);
    throw CatalogueFault{culprit.empty() ? std::string("a text has no Shift_JIS form")
                                         : "character " + culprit + " has no Shift_JIS form",
                         0, 0};
  }
  char* result = new char[bytes.size() + 1];
  std::memcpy(result, bytes.data(), bytes.size());
  result[bytes.size()] = '\0';
  return result;
}

// ---- Entry points -------------------------------------------------------------

bool loadSkillsFromMemory(const char* data, size_t size, const std::string& displayName,
                          Catalogue& catalogue, std::string& error) {
  error.clear();
  if (!XmlLibrary::running()) {
    error = displayName + ": the XML library is not started";
    return false;
  }
  try {
    return parseCatalogue(data, size, displayName, catalogue, error);
  } catch (...) {
    error = displayName + ": unexpected failure while reading the catalogue";
    return false;
  }
}

bool loadSkills(const std::string& path, Catalogue& catalogue, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  std::vector<char> bytes;
  char chunk[8192];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    error = path + ": cannot read: " + std::strerror(readErrno);
    return false;
  }
  return loadSkillsFromMemory(bytes.data(), bytes.size(), path, catalogue, error);
}
