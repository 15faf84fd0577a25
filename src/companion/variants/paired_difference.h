#pragma once

#include <cstdint>

#include "companion/tournament/wilson_interval.h"

// The difference of one side's win rates between a variant and the base
// over the same n matches, with its 95 % interval. Each match m gives
// d_m = (variant won) - (base won), one of -1, 0 and +1; the difference is
// their mean, (c - b) / n, with b the matches only the base won and c those
// only the variant won. Matches on different seeds are independent, and
// the pairing takes out the luck of the seed that both versions share, so
// the interval is the normal one for a mean of independent d_m: the
// difference plus or minus z times sqrt((b + c) - (c - b)^2 / n) / n, the
// standard error of the mean of the d_m (McNemar's setting, its variance
// from the discordant counts alone). Where the matches come from several
// opponents the d_m are independent but not alike, and that variance is
// then the larger one, so the interval stays on the safe side. With no
// discordant match the difference is exactly 0 and the interval has no
// width.
struct PairedDifference {
  uint64_t matches = 0;
  double baseRate = 0;
  double variantRate = 0;
  double difference = 0;  // variantRate - baseRate
  double low = 0;
  double high = 0;
  bool significant = false;  // the interval excludes 0
};

// From the wins of each version over the same matches and the discordant
// counts (baseOnly + common = baseWins, variantOnly + common =
// variantWins). With no matches everything is 0.
PairedDifference pairedDifference(uint64_t matches, uint64_t baseWins, uint64_t variantWins,
                                  uint64_t baseOnly, uint64_t variantOnly, double z = kZ95);
