#pragma once

#include <xercesc/util/TransService.hpp>

// Conversion of the parser's UTF-16 strings into the Shift_JIS bytes that
// the catalogue stores. A character without a Shift_JIS form is a fault,
// never replaced by another.

// Units the transcoder converts at a time (and the block size it is made with).
inline constexpr XMLSize_t kShiftJisBlockUnits = 1024;

// Makes the Shift_JIS transcoder that toShiftJis converts with, or null when
// the platform has none. The caller deletes it.
xercesc::XMLTranscoder* makeShiftJisTranscoder();

// True for the characters that Shift_JIS holds as the same single byte:
// printable ASCII, tab and the line ends. (The transcoder moves a few
// control codes, DEL among them.)
inline bool passesUnchanged(XMLCh unit) {
  return (unit >= 0x20 && unit < 0x7F) || unit == 0x09 || unit == 0x0A || unit == 0x0D;
}

// Converts a NUL-terminated UTF-16 string to a new NUL-terminated Shift_JIS
// string, which the caller frees with delete[]. Null input gives "". Throws
// a CatalogueFault naming the first character that has no Shift_JIS form
// (as U+XXXX), or when transcoder is null. Never substitutes a character.
char* toShiftJis(xercesc::XMLTranscoder* transcoder, const XMLCh* text);
