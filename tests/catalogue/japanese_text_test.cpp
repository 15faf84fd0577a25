// Every entry of the table of Japanese text: its bytes are its readable text
// in Shift_JIS, as the reader's own transcoder makes them.
#include "catalogue/japanese_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <xercesc/util/TransService.hpp>

#include "catalogue/shift_jis.h"
#include "catalogue/skill_reader.h"

namespace {

TEST(JapaneseText, EveryEntrySpellsItsReadableTextInShiftJis) {
  std::unique_ptr<xercesc::XMLTranscoder> shiftJis(makeShiftJisTranscoder());
  ASSERT_NE(shiftJis, nullptr);
  for (const jp::Text* text : jp::kAllTexts) {
    const std::string readable = text->readable;
    // UTF-8 to UTF-16 with Xerces' UTF-8 transcoder, then UTF-16 to Shift_JIS.
    xercesc::TranscodeFromStr utf16(reinterpret_cast<const XMLByte*>(readable.data()),
                                    readable.size(), "UTF-8");
    std::unique_ptr<char[]> bytes(toShiftJis(shiftJis.get(), utf16.str()));
    EXPECT_EQ(std::string(bytes.get()), std::string(text->sjis)) << readable;
  }
}

// The reader passes ASCII text through without the transcoder; that is only
// right because Shift_JIS holds every ASCII character as the same byte.
TEST(JapaneseText, TheTranscoderKeepsPrintableAsciiAsItIs) {
  std::unique_ptr<xercesc::XMLTranscoder> shiftJis(makeShiftJisTranscoder());
  ASSERT_NE(shiftJis, nullptr);
  int unchanged = 0;
  for (XMLCh unit = 1; unit < 0x80; ++unit) {
    if (!passesUnchanged(unit)) continue;
    ++unchanged;
    XMLByte out[8] = {};
    XMLSize_t used = 0;
    const XMLSize_t produced =
        shiftJis->transcodeTo(&unit, 1, out, sizeof out, used, xercesc::XMLTranscoder::UnRep_Throw);
    ASSERT_EQ(produced, 1u) << "unit " << static_cast<int>(unit);
    EXPECT_EQ(out[0], unit) << "unit " << static_cast<int>(unit);
  }
  EXPECT_EQ(unchanged, 95 + 3);  // printable ASCII, tab, LF, CR
  // DEL is one the transcoder moves, so it must take the long way.
  const XMLCh del[] = {0x7F, 0};
  std::unique_ptr<char[]> bytes(toShiftJis(shiftJis.get(), del));
  XMLByte viaTranscoder[8] = {};
  XMLSize_t used = 0;
  shiftJis->transcodeTo(del, 1, viaTranscoder, sizeof viaTranscoder, used,
                        xercesc::XMLTranscoder::UnRep_Throw);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), viaTranscoder[0]);
}

}  // namespace
