#include "companion/tournament/wilson_interval.h"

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
  // Rounding may leave a bound a hair on the wrong side of 0, 1 or the rate.
  interval.low = std::clamp(centre - half, 0.0, p);
  interval.high = std::clamp(centre + half, p, 1.0);
  return interval;
}
