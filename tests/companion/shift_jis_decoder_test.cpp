// Decoding Shift_JIS with the catalogue's own transcoder: the characters
// the tables of other tools disagree on come back as the catalogue reader
// encodes them, and bytes that are no character become U+FFFD.

#include "companion/text/shift_jis_decoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <xercesc/util/XMLString.hpp>

#include "catalogue/skill_reader.h"

namespace {

// The catalogue reader's encoding of a UTF-8 text, the other direction.
std::string encoded(const std::string& utf8) {
  std::unique_ptr<xercesc::XMLTranscoder> transcoder(makeShiftJisTranscoder());
  xercesc::TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(utf8.data()), utf8.size(),
                                 "UTF-8");
  std::unique_ptr<char[]> bytes(toShiftJis(transcoder.get(), wide.str()));
  return bytes.get();
}

TEST(ShiftJisDecoder, DecodesAsTheCatalogueReaderEncodes) {
  ShiftJisDecoder decoder;
  struct Case {
    const char* bytes;
    const char* utf8;
  };
  const Case cases[] = {
      {"plain ASCII ~ \\", "plain ASCII ~ \\"},
      {"\x89\xCE\x89\x8A", "火炎"},
      {"\x81\x60\x81\x61\x81\xCA", "～∥￢"},
      {"\xB1\xB2", "ｱｲ"},
      // A trail byte in the ASCII range stays with its lead byte.
      {"\x83\x5E\x81\x5B\x83\x93", "ターン"},
      {"a\x81", "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(decoder.decode(c.bytes), c.utf8);
  }
  // A lone lead byte at the end leaves nothing behind for the next text.
  EXPECT_EQ(decoder.decode("\x81"), "\xEF\xBF\xBD");
  EXPECT_EQ(decoder.decode("\x94\x67"), "波");
  // Every text the catalogue reader can write comes back unchanged.
  for (const char* text : {"波～線∥平行￢否定", "名前:ｶﾀｶﾅ", "①②Ⅲ㈱", "噂鏡"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(decoder.decode(encoded(text)), text);
  }
}

TEST(ShiftJisDecoder, NeverFailsOnBytesThatAreNoCharacter) {
  ShiftJisDecoder decoder;
  std::string every;
  for (int b = 0; b < 256; ++b) {
    every += static_cast<char>(b);
    every += static_cast<char>(0xFF - b);
  }
  const std::string text = decoder.decode(every);
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
