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

// One U+FFFD for each sequence that is no character; a lead byte whose next
// byte is no trail byte is replaced alone, and the next byte read afresh.
TEST(ShiftJisDecoder, ShowsEachSequenceThatIsNoCharacterAsOneReplacement) {
  ShiftJisDecoder decoder;
  const std::string r(kReplacementUtf8);
  struct Case {
    const char* what;
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"0x80", "a\x80z", "a" + r + "z"},
      {"0xA0", "a\xA0z", "a" + r + "z"},
      {"0xFD to 0xFF", "\xFD\xFE\xFF", r + r + r},
      {"a lead byte at the end", "a\x81", "a" + r},
      {"a lead byte before a space", "\x81 1", r + " 1"},
      {"a lead byte before DEL", "\x81\x7F", r + "\x1A"},
      {"a lead byte before 0xFF", "\x81\xFF", r + r},
      {"a lead byte before a line end", "\x89\r", r + "\r"},
      // Lead bytes lie in the trail range: a name cut inside a character
      // takes the first byte of what follows it, so names are decoded alone.
      {"a lead byte before a lead byte", "\x81\x89\xCE", "♂ﾎ"},
      {"a pair the table has no character for", "\x85\x40z", r + "z"},
      {"an unassigned pair of the last rows", "\xFC\x4Cz", r + "z"},
      {"the last rows, trail in the ASCII range", "\xFA\x40\xFC\x4B", "ⅰ黑"},
      {"a UTF-8 name", "\xE7\x81\xAB\xE7\x82\x8E", decoder.decode("\xE7\x81\xAB\xE7\x82\x8E")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decoder.decode(c.bytes), c.utf8);
  }
}

// The control codes are the table's: three swapped as the encoder swaps
// them, the others unchanged, none taken for bytes that are no character.
TEST(ShiftJisDecoder, DecodesControlCodesByTheTable) {
  ShiftJisDecoder decoder;
  EXPECT_EQ(decoder.decode("\x1B[1m\t\x01"), "\x1B[1m\t\x01");
  EXPECT_EQ(decoder.decode("\x1A\x1C\x7F"), "\x1C\x7F\x1A");
  EXPECT_EQ(decoder.decode(encoded("\x7F")), "\x7F");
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
  EXPECT_NE(text.find(kReplacementUtf8), std::string::npos);
  // U+001A stands only for byte 0x7F, which every holds twice.
  size_t substitutes = 0;
  for (const char c : text) substitutes += c == '\x1A' ? 1 : 0;
  EXPECT_EQ(substitutes, 2u);
}

}  // namespace
