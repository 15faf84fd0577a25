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

// A byte that is a character on its own: ASCII (controls included) and the
// half-width katakana.
bool isSingleByte(unsigned char b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }

// The table's character for byte 0x7F; everywhere else U+001A is what the
// transcoder puts for bytes it cannot decode.
constexpr XMLCh kSubstitute = 0x1A;
constexpr unsigned char kDelete = 0x7F;

}  // namespace

ShiftJisDecoder::ShiftJisDecoder() : transcoder_(makeShiftJisTranscoder()) {
  if (!transcoder_) throw std::runtime_error("no Shift_JIS transcoder is available");
}

std::string ShiftJisDecoder::decode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  std::vector<XMLCh> units(kBlockChars);
  std::vector<unsigned char> sizes(kBlockChars);
  const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  size_t done = 0;
  while (done < bytes.size()) {
    // Printable ASCII passes unchanged both ways, as the encoder treats it.
    if (passesUnchanged(byteAt(done))) {
      out += bytes[done];
      ++done;
      continue;
    }
    // The run of whole characters up to the next printable ASCII byte or
    // the next bytes that are no character goes to the transcoder, which
    // then only sees sequences of the right shape; a lead byte keeps its
    // trail byte even when that is ASCII.
    size_t end = done;
    while (end < bytes.size() && (end == done || !passesUnchanged(byteAt(end)))) {
      if (isSingleByte(byteAt(end))) {
        ++end;
      } else if (isShiftJisLead(byteAt(end)) && end + 1 < bytes.size() &&
                 isShiftJisTrail(byteAt(end + 1))) {
        end += 2;
      } else {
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
        // The transcoder took nothing: the character here is none to it.
        appendUtf8(out, kReplacement);
        at += isSingleByte(byteAt(at)) ? 1 : 2;
        continue;
      }
      // A substitute for anything but byte 0x7F marks bytes the table has
      // no character for.
      size_t from = at;
      for (XMLSize_t i = 0; i < made; ++i) {
        if (units[i] == kSubstitute && !(sizes[i] == 1 && byteAt(from) == kDelete)) {
          units[i] = kReplacement;
        }
        from += sizes[i];
      }
      appendUtf16(out, units.data(), made);
      at += eaten;
    }
    // The run ends before bytes that are no character unless it ends at
    // printable ASCII or at the end: one byte, or a lead byte without its
    // trail, the byte after it left to start afresh.
    done = end;
    if (done < bytes.size() && !passesUnchanged(byteAt(done))) {
      appendUtf8(out, kReplacement);
      ++done;
    }
  }
  return out;
}
