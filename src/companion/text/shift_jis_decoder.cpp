#include "companion/text/shift_jis_decoder.h"

#include <stdexcept>
#include <vector>
#include <xercesc/util/XMLException.hpp>

#include "catalogue/skill_reader.h"

namespace {

// Characters handed to the transcoder in one call: the block size it was
// made with.
constexpr XMLSize_t kBlockChars = 1024;
constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Appends UTF-16 units as UTF-8; a lone surrogate becomes U+FFFD.
void appendUtf16(std::string& out, const XMLCh* units, XMLSize_t count) {
  for (XMLSize_t i = 0; i < count; ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    appendUtf8(out, c);
  }
}

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

ShiftJisDecoder::ShiftJisDecoder() : transcoder_(makeShiftJisTranscoder()) {
  if (!transcoder_) throw std::runtime_error("no Shift_JIS transcoder is available");
}

std::string ShiftJisDecoder::decode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  std::vector<XMLCh> units(kBlockChars);
  std::vector<unsigned char> sizes(kBlockChars);
  size_t done = 0;
  while (done < bytes.size()) {
    const unsigned char first = static_cast<unsigned char>(bytes[done]);
    // Printable ASCII passes unchanged both ways, as the encoder treats it.
    if (passesUnchanged(first)) {
      out += static_cast<char>(first);
      ++done;
      continue;
    }
    // The run of bytes up to the next unchanged one goes to the transcoder;
    // a lead byte keeps its trail byte even when that is ASCII. A lead byte
    // without one (at the end) never reaches the transcoder, which would
    // keep it and join it to the first byte of the next call.
    size_t end = done;
    bool loneLead = false;
    while (end < bytes.size() &&
           (end == done || !passesUnchanged(static_cast<unsigned char>(bytes[end])))) {
      if (!isLeadByte(static_cast<unsigned char>(bytes[end]))) {
        ++end;
      } else if (end + 1 < bytes.size()) {
        end += 2;
      } else {
        loneLead = true;
        break;
      }
    }
    size_t at = done;
    while (at < end) {
      XMLSize_t eaten = 0;
      XMLSize_t made = 0;
      try {
        made = transcoder_->transcodeFrom(reinterpret_cast<const XMLByte*>(bytes.data() + at),
                                          end - at, units.data(), kBlockChars, eaten, sizes.data());
      } catch (const xercesc::XMLException&) {
        made = 0;
        eaten = 0;
      }
      if (eaten == 0) {
        // No character starts here: one byte (a lead byte with its trail)
        // becomes the replacement character.
        appendUtf8(out, kReplacement);
        at += isLeadByte(static_cast<unsigned char>(bytes[at])) && at + 1 < end ? 2 : 1;
        continue;
      }
      appendUtf16(out, units.data(), made);
      at += eaten;
    }
    if (loneLead) {
      appendUtf8(out, kReplacement);
      ++end;
    }
    done = end;
  }
  return out;
}
