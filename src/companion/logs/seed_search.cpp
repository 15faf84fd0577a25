#include "companion/logs/seed_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "catalogue/elements.h"
#include "combatants/panel_generator.h"
#include "companion/parallel/thread_count.h"
#include "companion/parallel/worker_threads.h"

namespace {

constexpr int kDegree = PanelGenerator::kDegree;
using Words = PanelGenerator::Words;

// Draws checked by dot product before a seed is played out in full.
constexpr int kQuickDraws = 8;

// How often the caller hears of the progress.
constexpr std::chrono::milliseconds kProgressInterval{1000};

// Seeds handed to a thread at a time.
constexpr uint64_t kChunk = 1 << 20;

// The coefficients of the first kQuickDraws words the generator adds up,
// each over the 31 seeding words: found by running the recurrence on
// coefficient vectors instead of numbers.
struct Coefficients {
  std::array<Words, kQuickDraws> draw{};

  Coefficients() {
    std::array<Words, kDegree> state{};
    for (int i = 0; i < kDegree; ++i) state[i][i] = 1;
    int front = PanelGenerator::kSeparation;
    int rear = 0;
    for (int step = 0; step < PanelGenerator::kWarmUpDraws + kQuickDraws; ++step) {
      for (int j = 0; j < kDegree; ++j) state[front][j] += state[rear][j];
      if (step >= PanelGenerator::kWarmUpDraws)
        draw[step - PanelGenerator::kWarmUpDraws] = state[front];
      front = front + 1 == kDegree ? 0 : front + 1;
      rear = rear + 1 == kDegree ? 0 : rear + 1;
    }
  }
};

const Coefficients& coefficients() {
  static const Coefficients table;
  return table;
}

bool quickDrawsFit(const Words& words, std::span<const int8_t> codes) {
  const Coefficients& table = coefficients();
  const size_t quick = std::min<size_t>(codes.size(), kQuickDraws);
  for (size_t d = 0; d < quick; ++d) {
    uint32_t sum = 0;
    for (int j = 0; j < kDegree; ++j) sum += table.draw[d][j] * words[j];
    if (static_cast<int32_t>(sum >> 1) % kElementCount != codes[d]) return false;
  }
  return true;
}

// The generator played out over every code; only needed past the draws
// the quick test checks.
bool fitsInFull(uint32_t seed, std::span<const int8_t> codes) {
  if (codes.size() <= kQuickDraws) return true;
  PanelGenerator generator(seed);
  for (const int8_t code : codes) {
    if (generator.next() % kElementCount != code) return false;
  }
  return true;
}

// Consecutive seeds of one half of the range (no seed of 0, no crossing of
// 2^31, where the first word turns negative) have seeding words that differ
// by fixed steps: word j of seed s + 1 is word j of s plus 16807^j, modulo
// 2^31 - 1. So the first draw of the next seed follows from this one's by
// additions alone; only a seed whose first draw fits is looked at closely.
void scanHalf(uint32_t first, uint32_t last, std::span<const int8_t> codes,
              std::vector<uint32_t>& seeds) {
  constexpr uint32_t kModulus = PanelGenerator::kSeedingModulus;
  const Words& lead = coefficients().draw[0];
  Words step{};
  Words wrapCost{};  // what the first draw loses when word j wraps
  uint32_t power = 1;
  for (int j = 1; j < kDegree; ++j) {
    power = static_cast<uint32_t>(uint64_t{power} * PanelGenerator::kSeedingMultiplier % kModulus);
    step[j] = power;
    wrapCost[j] = lead[j] * kModulus;
  }
  uint32_t advance = lead[0];
  for (int j = 1; j < kDegree; ++j) advance += lead[j] * step[j];

  Words words = PanelGenerator::seedingWords(first);
  uint32_t sum = 0;
  for (int j = 0; j < kDegree; ++j) sum += lead[j] * words[j];
  for (uint64_t seed = first;; ++seed) {
    if (static_cast<int32_t>(sum >> 1) % kElementCount == codes[0] && quickDrawsFit(words, codes) &&
        fitsInFull(static_cast<uint32_t>(seed), codes)) {
      seeds.push_back(static_cast<uint32_t>(seed));
    }
    if (seed == last) return;
    sum += advance;
    ++words[0];  // the first word is the seed itself
    // Without branches: whether a word wraps is as good as random.
    for (int j = 1; j < kDegree; ++j) {
      const uint32_t word = words[j] + step[j];
      const uint32_t wraps = 0u - static_cast<uint32_t>(word >= kModulus);
      words[j] = word - (kModulus & wraps);
      sum -= wrapCost[j] & wraps;
    }
  }
}

}  // namespace

bool seedFits(uint32_t seed, std::span<const int8_t> codes) {
  return quickDrawsFit(PanelGenerator::seedingWords(seed), codes) && fitsInFull(seed, codes);
}

std::vector<uint32_t> fittingSeedsIn(uint32_t first, uint32_t last, std::span<const int8_t> codes) {
  std::vector<uint32_t> seeds;
  if (first > last) return seeds;
  if (codes.empty()) {
    for (uint64_t seed = first; seed <= last; ++seed) seeds.push_back(static_cast<uint32_t>(seed));
    return seeds;
  }
  constexpr uint32_t kHalf = 2147483648u;
  if (first == 0) {
    if (seedFits(0, codes)) seeds.push_back(0);
    if (last == 0) return seeds;
    first = 1;
  }
  if (first < kHalf) {
    scanHalf(first, std::min(last, kHalf - 1), codes, seeds);
    if (last < kHalf) return seeds;
    first = kHalf;
  }
  scanHalf(first, last, codes, seeds);
  return seeds;
}

std::vector<uint32_t> fittingSeeds(std::span<const int8_t> codes, unsigned threads,
                                   const SearchProgress& progress, uint32_t first, uint32_t last) {
  coefficients();  // built once, before the threads read it
  const uint64_t end = uint64_t{last} + 1;
  const uint64_t total = end > first ? end - first : 0;
  std::atomic<uint64_t> nextChunk{first};
  std::atomic<uint64_t> tried{0};
  std::mutex found;
  std::vector<uint32_t> seeds;

  auto work = [&] {
    for (;;) {
      const uint64_t start = nextChunk.fetch_add(kChunk);
      if (start >= end) return;
      const uint64_t stop = std::min(start + kChunk, end);
      const std::vector<uint32_t> local =
          fittingSeedsIn(static_cast<uint32_t>(start), static_cast<uint32_t>(stop - 1), codes);
      if (!local.empty()) {
        const std::lock_guard lock(found);
        seeds.insert(seeds.end(), local.begin(), local.end());
      }
      tried.fetch_add(stop - start);
    }
  };

  std::vector<std::thread> pool = startThreads(
      std::clamp(threads, 1u, kMaxJobs), [&](unsigned) { work(); }, [&] { nextChunk.store(end); });
  if (progress) {
    while (tried.load() < total) {
      std::this_thread::sleep_for(kProgressInterval);
      progress(tried.load());
    }
  }
  for (std::thread& thread : pool) thread.join();
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}
