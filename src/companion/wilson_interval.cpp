/*
 * Computes the Wilson score interval of a win rate. No trials leave the bounds and the rate at
 * RateInterval's defaults, which avoids a division by 0.
 */
#include "companion/wilson_interval.h"

#include <algorithm>
#include <cmath>

RateInterval wilsonInterval(uint64_t successes, uint64_t trials, double z) {
  RateInterval interval;
  interval.successes = successes;
  interval.trials = trials;
  if (trials == 0) return interval;
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  interval.rate = p;
  // 5 of 10 at z = 1.96 give about 0.237 to 0.763; clamping stops rounding from leaving 0 to 1.
  interval.low = std::max(0.0, centre - half);
  interval.high = std::min(1.0, centre + half);
  return interval;
}
