#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <xercesc/util/TransService.hpp>

// Turns Shift_JIS bytes into UTF-8 with the same transcoder the catalogue
// reader encodes with, so that every name comes back exactly as the UTF-8
// catalogue wrote it (～ U+FF5E, ∥ U+2225, ￢ U+FFE2 included). Needs the XML
// library started (XmlLibrary).
class ShiftJisDecoder {
 public:
  ShiftJisDecoder();  // throws std::runtime_error when there is no Shift_JIS transcoder

  // The UTF-8 form of bytes. A byte sequence that is no Shift_JIS character
  // (roster names reach the log unconverted) becomes U+FFFD, so decoding
  // never fails.
  std::string decode(std::string_view bytes);

 private:
  std::unique_ptr<xercesc::XMLTranscoder> transcoder_;
};
