#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How skill-battle reads the text of a number field of Skills.xml: as atoi
// does, an optional sign and the leading ASCII digits, 0 when there are
// none. A designer who types full-width digits with a Japanese input method
// (<damage>１４</damage>) or a word gets 0 without a word; these tell.

enum class NumberTextFault {
  None,          // a whole number in ASCII digits
  FullWidth,     // full-width digits (or sign), which read as something else
  TrailingText,  // digits, then text that is not read
  NoDigits,      // no number at all: reads as 0
};

struct NumberTextJudgement {
  NumberTextFault fault = NumberTextFault::None;
  int64_t readAs = 0;  // what skill-battle reads
  std::string meant;   // for FullWidth: the number in ASCII digits
};

// Judges the Shift_JIS text of a number field, as the reader gives it
// (trimmed).
NumberTextJudgement judgeNumberText(std::string_view text);
