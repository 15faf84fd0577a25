#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <xercesc/util/TransService.hpp>

// Turns Shift_JIS bytes into UTF-8 with the same transcoder the catalogue
// reader encodes with, so that every name comes back exactly as the UTF-8
// catalogue wrote it (～ U+FF5E, ∥ U+2225, ￢ U+FFE2 included). Its table
// also swaps three control codes as the encoder does: byte 0x1A is U+001C,
// 0x1C is U+007F and 0x7F is U+001A. Needs the XML library started
// (XmlLibrary).
class ShiftJisDecoder {
 public:
  ShiftJisDecoder();  // throws std::runtime_error when there is no Shift_JIS transcoder

  // The UTF-8 form of bytes. Every byte sequence that is no Shift_JIS
  // character (roster names reach the log unconverted) becomes one U+FFFD,
  // so decoding never fails and what was wrong stays visible:
  //   - a byte that is neither a character nor a lead byte (0x80, 0xA0,
  //     0xFD to 0xFF);
  //   - a lead byte that is not followed by a trail byte (0x40 to 0x7E,
  //     0x80 to 0xFC), or by nothing: the lead byte alone is replaced and
  //     decoding goes on at the byte after it, so a space or a line's fixed
  //     text after a cut character is read as itself;
  //   - a lead and a trail byte that the table gives no character: both.
  std::string decode(std::string_view bytes);

 private:
  std::unique_ptr<xercesc::XMLTranscoder> transcoder_;
};

// The bytes that begin a two-byte character, and those that can end one.
inline bool isShiftJisLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool isShiftJisTrail(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The Unicode replacement character in UTF-8, which decode puts for bytes
// that are no character.
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
