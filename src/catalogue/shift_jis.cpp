#include "catalogue/shift_jis.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include "catalogue/catalogue_fault.h"

using xercesc::XMLPlatformUtils;
using xercesc::XMLString;

namespace {

std::string codePointLabel(uint32_t codePoint) {
  char label[16];
  std::snprintf(label, sizeof label, "U+%04X", static_cast<unsigned>(codePoint));
  return label;
}

// Transcodes units [0, count) of text to Shift_JIS block by block, appending
// to out. False when a character has no Shift_JIS form (the transcoder is
// told to throw rather than substitute).
bool transcodeUnits(xercesc::XMLTranscoder* transcoder, const XMLCh* text, XMLSize_t count,
                    std::string& out) {
  // Four bytes of room after the block keep it NUL-terminated whatever the
  // transcoder wrote.
  constexpr XMLSize_t kBlockSlack = 4;
  XMLByte block[kShiftJisBlockUnits + kBlockSlack];
  XMLSize_t done = 0;
  while (done < count) {
    const XMLSize_t units = count - done < kShiftJisBlockUnits ? count - done : kShiftJisBlockUnits;
    XMLSize_t used = 0;
    XMLSize_t bytes = 0;
    try {
      bytes = transcoder->transcodeTo(text + done, units, block, kShiftJisBlockUnits, used,
                                      xercesc::XMLTranscoder::UnRep_Throw);
    } catch (const xercesc::XMLException&) {
      return false;
    }
    if (used == 0) return false;  // no progress: nothing more can be converted
    std::memset(block + bytes, 0, kBlockSlack);
    out.append(reinterpret_cast<const char*>(block), bytes);
    done += used;
  }
  return true;
}

// Finds the first character of text (a surrogate pair counting as one) that
// a fresh Shift_JIS transcoder cannot convert on its own.
std::string firstUnconvertible(const XMLCh* text, XMLSize_t count) {
  std::unique_ptr<xercesc::XMLTranscoder> probe(makeShiftJisTranscoder());
  for (XMLSize_t i = 0; i < count;) {
    uint32_t codePoint = text[i];
    XMLSize_t width = 1;
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      width = 2;
    }
    std::string ignored;
    if (!probe || !transcodeUnits(probe.get(), text + i, width, ignored)) {
      return codePointLabel(codePoint);
    }
    // A failed conversion may leave state behind; start each probe afresh.
    probe.reset(makeShiftJisTranscoder());
    i += width;
  }
  return std::string();
}

}  // namespace

xercesc::XMLTranscoder* makeShiftJisTranscoder() {
  if (XMLPlatformUtils::fgTransService == nullptr) return nullptr;
  xercesc::XMLTransService::Codes result = xercesc::XMLTransService::Ok;
  xercesc::XMLTranscoder* transcoder = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(
      "Shift_JIS", result, kShiftJisBlockUnits, XMLPlatformUtils::fgMemoryManager);
  if (result != xercesc::XMLTransService::Ok) {
    delete transcoder;
    return nullptr;
  }
  return transcoder;
}

char* toShiftJis(xercesc::XMLTranscoder* transcoder, const XMLCh* text) {
  if (transcoder == nullptr) {
    throw CatalogueFault{"no Shift_JIS transcoder is available", 0, 0};
  }
  const XMLSize_t count = text ? XMLString::stringLen(text) : 0;
  // Names and the white space between elements are plain ASCII, which
  // Shift_JIS holds unchanged: those need no trip through the transcoder.
  bool ascii = true;
  for (XMLSize_t i = 0; i < count && ascii; ++i) ascii = passesUnchanged(text[i]);
  if (ascii) {
    char* result = new char[count + 1];
    for (XMLSize_t i = 0; i < count; ++i) result[i] = static_cast<char>(text[i]);
    result[count] = '\0';
    return result;
  }
  std::string bytes;
  if (!transcodeUnits(transcoder, text, count, bytes)) {
    const std::string culprit = firstUnconvertible(text, count);
    throw CatalogueFault{culprit.empty() ? std::string("a text has no Shift_JIS form")
                                         : "character " + culprit + " has no Shift_JIS form",
                         0, 0};
  }
  char* result = new char[bytes.size() + 1];
  std::memcpy(result, bytes.data(), bytes.size());
  result[bytes.size()] = '\0';
  return result;
}
