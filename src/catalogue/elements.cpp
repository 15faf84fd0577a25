/*
 * Finds an element by its two bytes, refusing tokens cut short by a NUL.
 */
#include "catalogue/elements.h"

int elementCode(const char* token) {
  if (token[0] == '\0' || token[1] == '\0') return -1;
  for (int e = 0; e < kElementCount; ++e) {
    if (sameToken(token, ElementNames[e])) return e;
  }
  return -1;
}
