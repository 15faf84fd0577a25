#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// The generator the panels are drawn from. Each match owns one, so matches
// can be played side by side and replayed from their seed alone.
//
// It gives exactly the sequence of the C library's own generator seeded with
// seed on this platform (glibc's TYPE_3 generator): an additive lagged
// Fibonacci generator over 34 words, r[i] = r[i - 31] + r[i - 3] (mod 2^32),
// seeded by a Lehmer generator and run 310 steps before its first draw. Each draw is the new
// word shifted right by one, a value from 0 to 2^31 - 1.
class PanelGenerator {
 public:
  // The lags of the recurrence: the state holds the last 31 words.
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  // Draws thrown away after seeding, so that the first value no longer
  // resembles the seed.
  static constexpr int kWarmUpDraws = 310;
  // The Lehmer generator that fills the seeding words: each word is the one
  // before times kSeedingMultiplier, modulo kSeedingModulus (2^31 - 1).
  static constexpr uint32_t kSeedingMultiplier = 16807;
  static constexpr uint32_t kSeedingModulus = 2147483647;

  using Words = std::array<uint32_t, kDegree>;

  explicit PanelGenerator(uint32_t seed);

  // The words a seed fills the state with, before the warm-up.
  static Words seedingWords(uint32_t seed);

  // The next value, as the C library's generator would return it.
  int32_t next() {
    const uint32_t word = state_[front_] + state_[rear_];
    state_[front_] = word;
    front_ = front_ + 1 == kDegree ? 0 : front_ + 1;
    rear_ = rear_ + 1 == kDegree ? 0 : rear_ + 1;
    return static_cast<int32_t>(word >> 1);
  }

  // The next count values, as count calls of next() give them, into out.
  void fill(int32_t* out, size_t count) { advance<true>(out, count); }

 private:
  // Runs count steps of the recurrence, with each value written to out when
  // keep is true. Between two wraps of front_ or rear_ the steps are a plain
  // loop over the words; the two indices wrap every 28 and every 3 steps.
  template <bool keep>
  void advance(int32_t* out, size_t count) {
    while (count > 0) {
      const size_t run = std::min(count, static_cast<size_t>(kDegree - std::max(front_, rear_)));
      uint32_t* const front = state_.data() + front_;
      const uint32_t* const rear = state_.data() + rear_;
      // Four steps a round: the loop's own count weighs as much as a step.
#pragma GCC unroll 4
      for (size_t i = 0; i < run; ++i) {
        const uint32_t word = front[i] + rear[i];
        front[i] = word;
        if constexpr (keep) out[i] = static_cast<int32_t>(word >> 1);
      }
      if constexpr (keep) out += run;
      count -= run;
      front_ += static_cast<int>(run);
      rear_ += static_cast<int>(run);
      if (front_ == kDegree) front_ = 0;
      if (rear_ == kDegree) rear_ = 0;
    }
  }

  Words state_{};
  int front_ = kSeparation;  // the word r[i - 31] is replaced by r[i]
  int rear_ = 0;             // the word r[i - 3]
};
