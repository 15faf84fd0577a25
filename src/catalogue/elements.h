#pragma once

#include <cstdint>

#include "catalogue/japanese_text.h"

// Panel elements. White is the blank panel that every whitening effect sets.
enum Element : int32_t { Sword = 0, Fire = 1, Water = 2, Earth = 3, Wind = 4, White = 5 };

inline constexpr int kElementCount = 6;
inline constexpr int kElementNameBytes = 2;

// The six two-byte Shift_JIS names in code order, each followed by a NUL.
inline constexpr const char* ElementNames[kElementCount] = {
    jp::kSwordName.sjis, jp::kFireName.sjis, jp::kWaterName.sjis,
    jp::kEarthName.sjis, jp::kWindName.sjis, jp::kWhiteName.sjis};

// The same names as entries of the table of texts, with their readable
// spelling, for those that show or read them as UTF-8.
inline constexpr const jp::Text* ElementTexts[kElementCount] = {
    &jp::kSwordName, &jp::kFireName, &jp::kWaterName,
    &jp::kEarthName, &jp::kWindName, &jp::kWhiteName};

// The code whose name equals the two bytes at token, or -1 when none does.
// A token cut to one byte by the end of its string (its second byte NUL)
// names nothing.
int elementCode(const char* token);

// True when code is one of the element codes.
inline constexpr bool isElement(int code) { return code >= 0 && code < kElementCount; }

// True when the two bytes at token equal the two bytes of key.
inline bool sameToken(const char* token, const char* key) {
  return token[0] == key[0] && token[1] == key[1];
}
