#include "companion/checks/number_text.h"

#include <limits>

namespace {

// Shift_JIS full-width digits are 82 4F (０) to 82 58 (９); the signs are
// 81 7B (＋) and 81 7C (－).
constexpr unsigned char kFullWidthDigitLead = 0x82;
constexpr unsigned char kFullWidthZero = 0x4F;
constexpr unsigned char kFullWidthSignLead = 0x81;
constexpr unsigned char kFullWidthPlus = 0x7B;
constexpr unsigned char kFullWidthMinus = 0x7C;
// Digits beyond these cannot change the 32-bit value the reader clamps to.
constexpr size_t kMostDigitsRead = 12;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// An optional sign and ASCII digits, read as the reader does; stop is
// where they end.
int64_t leadingNumber(std::string_view text, size_t& stop) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digits = i;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (i - digits < kMostDigitsRead) value = value * 10 + (text[i] - '0');
  }
  stop = i == digits ? 0 : i;
  constexpr int64_t kLeast = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  value = negative ? -value : value;
  return value < kLeast ? kLeast : value > kMost ? kMost : value;
}

// The text with its full-width digits and signs made ASCII, or empty when
// it has none.
std::string asciiDigits(std::string_view text) {
  std::string ascii;
  bool found = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const unsigned char trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (lead == kFullWidthDigitLead && trail >= kFullWidthZero && trail < kFullWidthZero + 10) {
      ascii += static_cast<char>('0' + (trail - kFullWidthZero));
      found = true;
      ++i;
    } else if (lead == kFullWidthSignLead &&
               (trail == kFullWidthPlus || trail == kFullWidthMinus)) {
      ascii += trail == kFullWidthPlus ? '+' : '-';
      found = true;
      ++i;
    } else {
      ascii += text[i];
    }
  }
  return found ? ascii : std::string();
}

bool isWholeNumber(std::string_view text) {
  size_t stop = 0;
  leadingNumber(text, stop);
  return stop == text.size() && !text.empty() && !isSpace(text.front());
}

}  // namespace

NumberTextJudgement judgeNumberText(std::string_view text) {
  NumberTextJudgement judgement;
  size_t stop = 0;
  judgement.readAs = leadingNumber(text, stop);
  if (isWholeNumber(text)) return judgement;
  const std::string ascii = asciiDigits(text);
  if (!ascii.empty() && isWholeNumber(ascii)) {
    judgement.fault = NumberTextFault::FullWidth;
    judgement.meant = ascii;
  } else {
    judgement.fault = stop == 0 ? NumberTextFault::NoDigits : NumberTextFault::TrailingText;
  }
  return judgement;
}
