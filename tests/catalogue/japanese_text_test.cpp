// Every entry of the table of Japanese text: its bytes are its readable text
// in Shift_JIS, as the reader's own transcoder makes them.
#include "catalogue/japanese_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>

#include "catalogue/skill_reader.h"

namespace {

TEST(JapaneseText, EveryEntrySpellsItsReadableTextInShiftJis) {
  xercesc::XMLPlatformUtils::Initialize();
  {
    std::unique_ptr<xercesc::XMLTranscoder> shiftJis(makeShiftJisTranscoder());
    ASSERT_NE(shiftJis, nullptr);
    int checked = 0;
    for (const jp::Text* text : jp::kAllTexts) {
      const std::string readable = text->readable;
      // UTF-8 to UTF-16 with Xerces' UTF-8 transcoder, then UTF-16 to Shift_JIS.
      xercesc::TranscodeFromStr utf16(reinterpret_cast<const XMLByte*>(readable.data()),
                                      readable.size(), "UTF-8");
      std::unique_ptr<char[]> bytes(toShiftJis(shiftJis.get(), utf16.str()));
      EXPECT_EQ(std::string(bytes.get()), std::string(text->sjis)) << readable;
      ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(std::size(jp::kAllTexts)));
  }
  xercesc::XMLPlatformUtils::Terminate();
}

// kAllTexts lists every entry of the header: count the declarations.
TEST(JapaneseText, TheListHoldsEveryEntry) {
  std::ifstream header(std::string(TEST_FIXTURES_DIR) + "/../../src/catalogue/japanese_text.h");
  ASSERT_TRUE(header.good());
  int declared = 0;
  for (std::string line; std::getline(header, line);) {
    if (line.rfind("inline constexpr Text k", 0) == 0) ++declared;
  }
  EXPECT_EQ(declared, static_cast<int>(std::size(jp::kAllTexts)));
}

}  // namespace
