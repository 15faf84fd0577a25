#pragma once

#include <string>
#include <string_view>

#include "companion/text/shift_jis_decoder.h"

// Input quoted in check's messages: Shift_JIS decoded into UTF-8 wherever
// it decodes, so that a designer reads "防御" where the file holds it, and
// only what does not decode (a lone lead byte, a control byte) written as
// \xNN.

// The bytes as such text.
std::string readableText(ShiftJisDecoder& decoder, std::string_view bytes);

// A message whose quoted input was written with every byte beyond
// printable ASCII as \xNN ("\"\x96\x68\x8C\xE4\" is not a number"), with
// those escapes read back and the bytes made readable as above.
std::string readableMessage(ShiftJisDecoder& decoder, std::string_view message);
