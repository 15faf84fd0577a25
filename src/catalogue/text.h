#pragma once

#include <cstddef>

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
