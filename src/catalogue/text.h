#pragma once

#include <cstddef>
#include <cstdint>

// Whole-text comparison of two NUL-terminated byte strings: equal when every
// byte matches up to and including the terminating NUL. Keys are short, and
// most texts differ at the first byte, so a plain loop beats a library call.
inline bool sameText(const char* text, const char* key) {
  while (*text == *key) {
    if (*text == '\0') return true;
    ++text;
    ++key;
  }
  return false;
}

// The two-byte token at offset p of a text of double-byte characters, as a
// string of its own: the two bytes, or the last byte alone when the text ends
// after it.
struct TwoByteToken {
  char bytes[3];
};

inline TwoByteToken twoByteTokenAt(const char* text, size_t p) {
  TwoByteToken token{};
  token.bytes[0] = text[p];
  token.bytes[1] = text[p] == '\0' ? '\0' : text[p + 1];
  return token;
}

// The length of a text and the line feeds in it: measured once for a text
// that is written over and over (a name), so that writing it needs no scan.
struct TextMeasure {
  uint32_t length;
  uint32_t lineFeeds;
};

inline TextMeasure measureText(const char* text) {
  TextMeasure measure{0, 0};
  for (; text[measure.length] != '\0'; ++measure.length) {
    if (text[measure.length] == '\n') ++measure.lineFeeds;
  }
  return measure;
}

// A text with its measure (a name): the log copies it without looking for its
// end or its line feeds, where a plain const char* is measured as it is
// written.
struct MeasuredText {
  const char* text;
  TextMeasure measure;
};
