// The reader's own UTF-8 check must judge bytes as the parser's decoder
// does: stricter, and it would reject catalogues the parser reads; laxer,
// and the parser's message would stand at the wrong place again.
#include "catalogue/encoding_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace {

class StopAtFatalError final : public xercesc::DefaultHandler {
 public:
  void fatalError(const xercesc::SAXParseException& e) override { throw e; }
};

// Whether the parser alone, without the reader's check, reads the bytes.
bool parserReads(const std::string& bytes) {
  std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
  StopAtFatalError handler;
  reader->setErrorHandler(&handler);
  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                                    "probe");
  try {
    reader->parse(source);
  } catch (...) {
    return false;
  }
  return true;
}

bool checkPasses(const std::string& bytes) {
  return firstInvalidUtf8(bytes.data(), bytes.size()) == kNoInvalidByte;
}

std::string hex(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X ", byte);
    text += pair;
  }
  return text;
}

TEST(EncodingCheck, JudgesEveryLeadByteAsTheParserDoes) {
  xercesc::XMLPlatformUtils::Initialize();
  // Second bytes at the edges of every range a lead allows.
  const unsigned char seconds[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
  const unsigned char laters[] = {0x41, 0x80, 0xC0};
  int compared = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned char second : seconds) {
      for (unsigned char third : laters) {
        for (unsigned char fourth : laters) {
          const std::string sequence{static_cast<char>(lead), static_cast<char>(second),
                                     static_cast<char>(third), static_cast<char>(fourth)};
          const std::string document = "<r>" + sequence + "</r>";
          // U+FFFF is valid UTF-8 but no XML character: the parser's own
          // message for it stands at the right place.
          if (sequence.rfind("\xEF\xBF\xBF", 0) == 0) continue;
          EXPECT_EQ(checkPasses(document), parserReads(document)) << hex(sequence);
          ++compared;
        }
      }
    }
  }
  // At the end of the input the parser drops a sequence cut short.
  for (const std::string end : {"\xC3", "\xE3\x81", "\xF0\x9F\x98", "\xFF", "\xE3\x41", "\x80"}) {
    const std::string document = "<r/>" + end;
    EXPECT_EQ(checkPasses(document), parserReads(document)) << hex(end);
  }
  xercesc::XMLPlatformUtils::Terminate();
  EXPECT_GT(compared, 5000);
}

TEST(EncodingCheck, FindsTheFirstInvalidByte) {
  const std::string text = "ok \xE7\x82\x8E then \xED\xA0\x80 and \xFF";
  EXPECT_EQ(firstInvalidUtf8(text.data(), text.size()), text.find('\xED'));
  EXPECT_EQ(firstInvalidUtf8(text.data(), 6), kNoInvalidByte);
}

TEST(EncodingCheck, KnowsWhichDocumentsTheParserReadsAsUtf8) {
  struct Case {
    std::string head;
    bool utf8;
  };
  const Case cases[] = {
      {"<root/>", true},
      {"\xEF\xBB\xBF<root/>", true},
      {"<?xml version=\"1.0\"?><root/>", true},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?><root/>", true},
      {"<?xml version='1.0' encoding='UTF8'?><root/>", true},
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><root/>", false},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root/>", false},
      {std::string("\xFF\xFE<\0r\0", 6), false},
      {std::string("<\0r\0", 4), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAsUtf8(c.head.data(), c.head.size()), c.utf8) << hex(c.head);
  }
}

TEST(EncodingCheck, CountsLinesAndColumnsAsTheParser) {
  struct Case {
    std::string before;
    uint64_t line;
    uint64_t column;
  };
  const Case cases[] = {
      {"", 1, 1},
      {"abc", 1, 4},
      {"a\nb", 2, 2},
      {"a\r\nb", 2, 2},
      {"a\rb", 2, 2},
      {"a\r", 2, 1},
      {"\n\n\xE7\x82\x8E", 3, 2},  // one character of three bytes
      {"\xF0\x9F\x98\x80", 1, 3},  // two UTF-16 units
  };
  for (const Case& c : cases) {
    const TextPosition at = positionOf(c.before.data(), c.before.size());
    EXPECT_EQ(at.line, c.line) << hex(c.before);
    EXPECT_EQ(at.column, c.column) << hex(c.before);
  }
}

}  // namespace
