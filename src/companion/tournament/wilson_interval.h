#pragma once

#include <cstdint>

// The normal quantile of a two-sided 95 % interval.
inline constexpr double kZ95 = 1.959963984540054;

// A rate with its 95 % Wilson score interval. With no trials the rate is 0
// and the interval the whole of [0, 1].
struct RateInterval {
  uint64_t successes = 0;
  uint64_t trials = 0;
  double rate = 0;
  double low = 0;
  double high = 1;
};

RateInterval wilsonInterval(uint64_t successes, uint64_t trials, double z = kZ95);
