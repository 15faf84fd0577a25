#pragma once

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
