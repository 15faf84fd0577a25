#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/TransService.hpp>

#include "catalogue/catalogue.h"

// A fault that ends the reading of the catalogue. The handler adds the
// position in the file where the parser stood when the fault was found;
// line 0 means no position.
struct CatalogueFault {
  std::string what;
  uint64_t line = 0;
  uint64_t column = 0;
};

// Receiver of the strings the XML handler produces: element names and
// trimmed text pieces, all as Shift_JIS bytes.
class XMLPROC {
 public:
  virtual void onStart(const char* name) = 0;
  virtual void onEnd(const char* name) = 0;
  virtual void onText(const char* text) = 0;

 protected:
  ~XMLPROC() = default;
};

class XMLHandler;

// Knows the vocabulary of Skills.xml and stores each text into the right
// field of the right record. A start tag of a field element sets the current
// field; any end tag clears it. Input beyond the records (a 101st skill, a
// third cost, a second special, a sixth option, a text over 99 bytes, a field
// outside any skill or an option outside any special) and a shortname that
// would shift the ShortnameIndex throw a CatalogueFault before anything is
// written.
class XML_Skill final : public XMLPROC {
 public:
  XML_Skill(SkillDef* records, char* shortnameList);

  void onStart(const char* name) override;
  void onEnd(const char* name) override;
  void onText(const char* text) override;

  // Checks what can only be checked once the document has ended: that the
  // last skill gave the ShortnameIndex its two bytes.
  void finish() const;

  int32_t fieldCode = 0;
  int32_t skillIndex = -1;
  int32_t costIndex = -1;
  SkillDef* records;
  char* shortnameList;
  int32_t optionIndex = -1;
  int32_t specialIndex = -1;

  // Where messages take the line of a skill's start tag from; may stay null.
  const XMLHandler* position = nullptr;

 private:
  void checkShortnameOfCurrentSkill() const;
  void storeText(char* field, const char* fieldName, const char* text) const;
  void storeShortname(const char* text);
  [[noreturn]] void fail(const std::string& what) const;
  std::string skillLabel() const;
  uint64_t currentLine() const;

  int shortnameBytesOfSkill = 0;   // bytes the current skill appended to the index
  int shortnamePiecesOfSkill = 0;  // non-empty shortname pieces of the current skill
  uint64_t skillLine = 0;          // line of the current skill's start tag
  size_t shortnameListLength = 0;
};

// The SAX2 content handler: turns names and text into Shift_JIS strings and
// forwards them to an XMLPROC. A CatalogueFault thrown while it forwards
// leaves it with the parser's current line and column.
class XMLHandler : public xercesc::DefaultHandler {
 public:
  XMLHandler(XMLPROC* handler, xercesc::XMLTranscoder* transcoder)
      : handler(handler), transcoder(transcoder) {}

  void characters(const XMLCh* chars, const XMLSize_t length) override;
  void endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) override;
  void startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                    const xercesc::Attributes& attrs) override;
  void setDocumentLocator(const xercesc::Locator* locator) override;

  // The parser's current line; after the parse (locator cleared), the line
  // of the last event handled.
  uint64_t line() const { return locator ? locator->getLineNumber() : lastLine; }

  // To be called when parse returns: the parser's locator is not valid then.
  void endParse() { locator = nullptr; }

  XMLPROC* handler;
  const xercesc::Locator* locator = nullptr;
  xercesc::XMLTranscoder* transcoder;  // one Shift_JIS transcoder for the whole parse (not owned)

 private:
  void notePosition();
  void addPosition(CatalogueFault& fault) const;

  uint64_t lastLine = 0;
  uint64_t lastColumn = 0;
};

// Makes the Shift_JIS transcoder that toShiftJis converts with (block size
// 1024), or null when the platform has none. The caller deletes it.
xercesc::XMLTranscoder* makeShiftJisTranscoder();

// True for the characters that Shift_JIS holds as the same single byte:
// printable ASCII, tab and the line ends. (The transcoder moves a few
// control codes, DEL among them.)
inline bool passesUnchanged(XMLCh unit) {
  return (unit >= 0x20 && unit < 0x7F) || unit == 0x09 || unit == 0x0A || unit == 0x0D;
}

// Converts a NUL-terminated UTF-16 string to a new NUL-terminated Shift_JIS
// string, which the caller frees with delete[]. Null input gives "". Throws
// a CatalogueFault naming the first character that has no Shift_JIS form
// (as U+XXXX), or when transcoder is null. Never substitutes a character.
char* toShiftJis(xercesc::XMLTranscoder* transcoder, const XMLCh* text);

// Reads the skill catalogue into the SkillTable, the ShortnameIndex and
// skillCount of catalogue, which setSkillDefaults has prepared. On any fault (missing or unreadable
// file, XML that is not well-formed, a character without a Shift_JIS form, input beyond the
// catalogue's limits, anything external) returns false with one message in
// error that names the file (path as given) and, where there is one, the
// line: "PATH: line L, column C: what is wrong". Never throws. An XmlLibrary
// must keep the XML library started around the call.
bool loadSkills(const std::string& path, Catalogue& catalogue, std::string& error);

// The same on bytes already in memory; displayName names them in messages.
bool loadSkillsFromMemory(const char* data, size_t size, const std::string& displayName,
                          Catalogue& catalogue, std::string& error);
