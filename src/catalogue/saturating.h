#pragma once

#include <cstdint>
#include <limits>

// 32-bit game values are combined in 64 bits and stored clamped, so that no
// sum or product of values read from the input files can overflow.
inline int32_t clamp32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

inline int32_t addClamped(int64_t a, int64_t b) { return clamp32(a + b); }

// (amount * percent) / 100, the division truncating toward zero.
inline int32_t percentOf(int32_t amount, int32_t percent) {
  return clamp32(static_cast<int64_t>(amount) * percent / 100);
}
