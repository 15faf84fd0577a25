#include "companion/pages/chart_ticks.h"

namespace {

// Division rounding down and up, for negative values too.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }
int64_t ceilDiv(int64_t a, int64_t b) { return a / b + (a % b != 0 && a > 0 ? 1 : 0); }

}  // namespace

AxisTicks hpTicks(int64_t least, int64_t most) {
  constexpr int64_t kMultiples[] = {1, 2, 5};
  // 32-bit values are covered by a step of 5 * 10^8 at the latest; the
  // bound on the powers only keeps the loop finite.
  constexpr int64_t kLargestPower = 1000000000000000000;
  for (int64_t power = 1; power <= kLargestPower; power *= 10) {
    for (const int64_t multiple : kMultiples) {
      const int64_t step = multiple * power;
      const int64_t low = floorDiv(least, step);
      int64_t high = ceilDiv(most, step);
      if (high == low) ++high;
      if (high - low <= kMaxHpIntervals) return {low * step, high * step, step};
    }
  }
  return {least, most, most - least};
}

int32_t turnTickStep(int32_t lastTurn) {
  return lastTurn <= kMaxTurnsTickedEach ? 1 : kManyTurnsTickStep;
}

bool labelledWhenNarrow(int64_t value, int64_t step, int64_t intervals) {
  return intervals <= kMaxNarrowIntervals || (value / step) % 2 == 0;
}
