#include "companion/variants/paired_difference.h"

#include <algorithm>
#include <cmath>

PairedDifference pairedDifference(uint64_t matches, uint64_t baseWins, uint64_t variantWins,
                                  uint64_t baseOnly, uint64_t variantOnly, double z) {
  PairedDifference d;
  d.matches = matches;
  if (matches == 0) return d;
  const double n = static_cast<double>(matches);
  const double b = static_cast<double>(baseOnly);
  const double c = static_cast<double>(variantOnly);
  d.baseRate = static_cast<double>(baseWins) / n;
  d.variantRate = static_cast<double>(variantWins) / n;
  d.difference = (c - b) / n;
  const double half = z * std::sqrt(std::max(0.0, (b + c) - (c - b) * (c - b) / n)) / n;
  // Rounding may leave a bound a hair on the wrong side of the difference
  // or beyond what the variant's rate can reach.
  d.low = std::clamp(d.difference - half, -d.baseRate, d.difference);
  d.high = std::clamp(d.difference + half, d.difference, 1 - d.baseRate);
  d.significant = d.low > 0 || d.high < 0;
  return d;
}
