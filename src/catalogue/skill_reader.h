#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/TransService.hpp>

#include "catalogue/skill_table.h"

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

// Knows the vocabulary of Skills.xml and stores each text into the right
// field of the right record. A start tag of a field element sets the current
// field; any end tag clears it.
class XML_Skill final : public XMLPROC {
 public:
  XML_Skill(SkillDef* records, char* shortnameList);

  void onStart(const char* name) override;
  void onEnd(const char* name) override;
  void onText(const char* text) override;

  // Checks what can only be checked once the document has ended.
  void finish();

  int32_t fieldCode = 0;
  int32_t skillIndex = -1;
  int32_t costIndex = -1;
  SkillDef* records;
  char* shortnameList;
  int32_t optionIndex = -1;
  int32_t specialIndex = -1;

 private:
  void checkShortnameOfCurrentSkill() const;
  void storeText(char* field, const char* text) const;

  int shortnameBytesOfSkill = 0;  // bytes the current skill appended to the index
  size_t shortnameListLength = 0;
};

// The SAX2 content handler: turns names and text into Shift_JIS strings and
// forwards them to an XMLPROC.
class XMLHandler : public xercesc::DefaultHandler {
 public:
  explicit XMLHandler(XMLPROC* handler) : handler(handler) {}

  void characters(const XMLCh* chars, const XMLSize_t length) override;
  void endElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname) override;
  void startElement(const XMLCh* uri, const XMLCh* localname, const XMLCh* qname,
                    const xercesc::Attributes& attrs) override;
  void setDocumentLocator(const xercesc::Locator* locator) override;

  XMLPROC* handler;
  const xercesc::Locator* locator = nullptr;
  xercesc::XMLTranscoder* transcoder = nullptr;  // one Shift_JIS transcoder for the whole parse
};

// Converts a NUL-terminated UTF-16 string to a new NUL-terminated Shift_JIS
// string, which the caller frees with delete[]. Null input gives "". Throws
// a CatalogueFault naming the first character that has no Shift_JIS form.
char* toShiftJis(xercesc::XMLTranscoder* transcoder, const XMLCh* text);

// Reads the skill catalogue into the SkillTable, the ShortnameIndex and
// skillCount. On any fault (missing or unreadable file, XML that is not
// well-formed, a character without a Shift_JIS form, input beyond the
// catalogue's limits, anything external) returns false with one message in
// error that names the file and, where there is one, the line.
bool loadSkills(const std::string& path, std::string& error);

// The same on bytes already in memory; displayName names them in messages.
bool loadSkillsFromMemory(const char* data, size_t size, const std::string& displayName,
                          std::string& error);
