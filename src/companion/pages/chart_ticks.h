#pragma once

#include <cstdint>

// The ticks of a chart's axes at round values, so that a reader can tell
// what a point stands for at a glance.

// The most intervals between hit-point ticks: enough to read a value off
// the chart, few enough that the labels stay apart on a phone.
inline constexpr int64_t kMaxHpIntervals = 10;
// Up to this many turns every turn has its tick; beyond, every fifth.
inline constexpr int32_t kMaxTurnsTickedEach = 20;
inline constexpr int32_t kManyTurnsTickStep = 5;

// Ticks from low to high, step apart; low and high are multiples of step,
// and step is 1, 2 or 5 times a power of ten.
struct AxisTicks {
  int64_t low = 0;
  int64_t high = 0;
  int64_t step = 0;
};

// The ticks of an axis that shows every value from least to most (32-bit
// values, as hit points are): the smallest step for which at most
// kMaxHpIntervals intervals cover them, the ends rounded out to multiples
// of it. A single value gets one interval above it.
AxisTicks hpTicks(int64_t least, int64_t most);

// The step between the turn axis's ticks, from turn 0 to lastTurn.
int32_t turnTickStep(int32_t lastTurn);

// Where the chart is drawn small (on a phone) at most this many intervals
// lie between labelled ticks: on an axis of more, the ticks at odd
// multiples of the step go unlabelled there, every other one.
inline constexpr int64_t kMaxNarrowIntervals = 5;

// Whether the tick at value, on an axis of intervals steps of step, keeps
// its label where the chart is drawn small.
bool labelledWhenNarrow(int64_t value, int64_t step, int64_t intervals);
