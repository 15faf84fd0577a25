#include "companion/logs/seed_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Word j of seed s + 1 is word j of s plus 16807^j, modulo 2^31 - 1 (see
// scanHalf); step[0] is the first word's own step of 1.
Words seedSteps() {
  constexpr uint32_t kModulus = PanelGenerator::kSeedingModulus;
  Words step{};
  step[0] = 1;
  uint32_t power = 1;
  for (int j = 1; j < kDegree; ++j) {
    power = static_cast<uint32_t>(uint64_t{power} * PanelGenerator::kSeedingMultiplier % kModulus);
    step[j] = power;
  }
  return step;
}

// A seed that a first test let through is looked at closely.
void lookClosely(uint32_t seed, const Words& words, std::span<const int8_t> codes,
                 std::vector<uint32_t>& seeds) {
  if (quickDrawsFit(words, codes) && fitsInFull(seed, codes)) seeds.push_back(seed);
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
  const Words step = seedSteps();
  Words wrapCost{};  // what the first draw loses when word j wraps
  for (int j = 1; j < kDegree; ++j) wrapCost[j] = lead[j] * kModulus;
  uint32_t advance = 0;
  for (int j = 0; j < kDegree; ++j) advance += lead[j] * step[j];

  Words words = PanelGenerator::seedingWords(first);
  uint32_t sum = 0;
  for (int j = 0; j < kDegree; ++j) sum += lead[j] * words[j];
  for (uint64_t seed = first;; ++seed) {
    if (static_cast<int32_t>(sum >> 1) % kElementCount == codes[0]) {
      lookClosely(static_cast<uint32_t>(seed), words, codes, seeds);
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

#if defined(__x86_64__)

// The vector scan: kLanes consecutive seeds side by side, one in each
// 32-bit lane, and a step of kLanes seeds at a time, as scanHalf steps one.
// Besides the first draw it keeps, in the four bytes of a second vector, the
// low bytes of the next kParityDraws draws: enough for their parity, which
// lets through one seed in two for each. So about one seed in 96 (not one
// in six) is looked at closely. Those are gathered over a block of steps
// and looked at after it, so that the loop never branches on the draws.
constexpr int kLanes = 8;
constexpr int kParityDraws = 4;
constexpr int kBlockSteps = 256;
static_assert(1 + kParityDraws <= kQuickDraws);

// Whether x mod kElementCount is code, for the values x of 0 to 2^31 - 1,
// without a division: x - code is a multiple of d = 2^k * odd when
// (x - code) * odd^-1 mod 2^32, rotated right by k, is at most
// (2^32 - 1) / d. For x < code the difference wraps, and the test may pass
// where it should not (never the other way round); the close look settles
// those.
struct MultipleTest {
  uint32_t inverse = 1;
  int shift = 0;
  uint32_t bound = 0;

  constexpr MultipleTest() {
    uint32_t odd = kElementCount;
    while (odd % 2 == 0) {
      odd /= 2;
      ++shift;
    }
    // Newton's iteration doubles the bits of the inverse each time.
    for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
    bound = UINT32_MAX / kElementCount;
  }
};
constexpr MultipleTest kMultiple;
static_assert(kMultiple.shift < 32);
// Parity says something of the draws' codes only when kElementCount is even:
// then a draw's parity is its code's.
static_assert(kElementCount % 2 == 0);

__attribute__((target("avx2"))) inline __m256i drawFits(__m256i sum, __m256i code) {
  const __m256i difference = _mm256_sub_epi32(_mm256_srli_epi32(sum, 1), code);
  const __m256i product =
      _mm256_mullo_epi32(difference, _mm256_set1_epi32(static_cast<int>(kMultiple.inverse)));
  const __m256i rotated = _mm256_or_si256(_mm256_srli_epi32(product, kMultiple.shift),
                                          _mm256_slli_epi32(product, 32 - kMultiple.shift));
  const __m256i bound = _mm256_set1_epi32(static_cast<int>(kMultiple.bound));
  return _mm256_cmpeq_epi32(_mm256_min_epu32(rotated, bound), rotated);
}

// The low bytes of draws 1 to kParityDraws, draw 1 in the lowest, of
// values given by draw.
template <typename Draw>
uint32_t lowBytes(const Draw& draw) {
  uint32_t bytes = 0;
  for (int d = 1; d <= kParityDraws; ++d) {
    bytes |= (static_cast<uint32_t>(draw(d)) & 0xFF) << (8 * (d - 1));
  }
  return bytes;
}

// The seeding words of seed as PanelGenerator::seedingWords gives them, but
// each word on its own instead of from the one before: word j is the seed
// times 16807^j, modulo 2^31 - 1 (the seed of 2^31 or more taken as the
// negative number it is, 2^32 less, and 2^32 is 2 modulo 2^31 - 1).
Words seedingWordsAt(uint32_t seed, const Words& step) {
  constexpr uint64_t kModulus = PanelGenerator::kSeedingModulus;
  Words words;
  words[0] = seed;
  uint64_t base = seed >= (uint32_t{1} << 31) ? uint64_t{seed} - 2 : seed;
  base -= base >= kModulus ? kModulus : 0;
  base -= base >= kModulus ? kModulus : 0;
  for (int j = 1; j < kDegree; ++j) {
    const uint64_t product = base * step[j];
    // 2^31 is 1 modulo 2^31 - 1.
    uint64_t word = (product & kModulus) + (product >> 31);
    word -= word >= kModulus ? kModulus : 0;
    words[j] = static_cast<uint32_t>(word);
  }
  return words;
}

// Scans the seeds first to first + kLanes * steps - 1, all in one half of
// the range and none 0. Word j (from 1) of lane k is kept as its value less
// the modulus, a negative number, so that its sign tells whether the next
// step wraps it.
__attribute__((target("avx2"))) void scanLanes(uint32_t first, uint64_t steps,
                                               std::span<const int8_t> codes,
                                               std::vector<uint32_t>& seeds) {
  constexpr uint32_t kModulus = PanelGenerator::kSeedingModulus;
  const Coefficients& table = coefficients();
  const Words& lead = table.draw[0];
  const Words step = seedSteps();

  // Kept in memory and stepped in place: thirty vectors do not fit in the
  // registers.
  alignas(32) uint32_t words[kDegree][kLanes];
  alignas(32) uint32_t firstDraws[kLanes];
  alignas(32) uint32_t laterDraws[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) {
    const Words seeded = PanelGenerator::seedingWords(first + static_cast<uint32_t>(lane));
    for (int j = 1; j < kDegree; ++j) words[j][lane] = seeded[j] - kModulus;
    const auto draw = [&](int d) {
      uint32_t sum = 0;
      for (int j = 0; j < kDegree; ++j) sum += table.draw[d][j] * seeded[j];
      return sum;
    };
    firstDraws[lane] = draw(0);
    laterDraws[lane] = lowBytes(draw);
  }
  // What a step adds to each word, and to the draws before the words that
  // wrap take back theirs.
  __m256i laneStep[kDegree];
  __m256i firstWrapCost[kDegree];
  __m256i laterWrapCost[kDegree];
  Words stepped{};
  stepped[0] = kLanes;
  for (int j = 1; j < kDegree; ++j) {
    stepped[j] = static_cast<uint32_t>(uint64_t{step[j]} * kLanes % kModulus);
    laneStep[j] = _mm256_set1_epi32(static_cast<int>(stepped[j]));
    firstWrapCost[j] = _mm256_set1_epi32(static_cast<int>(lead[j] * kModulus));
    laterWrapCost[j] = _mm256_set1_epi32(
        static_cast<int>(lowBytes([&](int d) { return table.draw[d][j] * kModulus; })));
  }
  const auto advanceOf = [&](int d) {
    uint32_t sum = 0;
    for (int j = 0; j < kDegree; ++j) sum += table.draw[d][j] * stepped[j];
    return sum;
  };
  const __m256i firstAdvance = _mm256_set1_epi32(static_cast<int>(advanceOf(0)));
  const __m256i laterAdvance = _mm256_set1_epi32(static_cast<int>(lowBytes(advanceOf)));
  // A draw's parity is bit 1 of its sum; draws beyond the codes are not
  // looked at.
  uint32_t parityBits = 0;
  uint32_t parityWanted = 0;
  for (int d = 1; d <= kParityDraws && d < static_cast<int>(codes.size()); ++d) {
    parityBits |= uint32_t{2} << (8 * (d - 1));
    parityWanted |= static_cast<uint32_t>(codes[d] & 1) << (8 * (d - 1) + 1);
  }
  const __m256i parityMask = _mm256_set1_epi32(static_cast<int>(parityBits));
  const __m256i parity = _mm256_set1_epi32(static_cast<int>(parityWanted));
  const __m256i firstCode = _mm256_set1_epi32(codes[0]);
  const __m256i modulus = _mm256_set1_epi32(static_cast<int>(kModulus));

  __m256i firstDraw = _mm256_load_si256(reinterpret_cast<const __m256i*>(firstDraws));
  __m256i laterDraw = _mm256_load_si256(reinterpret_cast<const __m256i*>(laterDraws));
  // The steps of a block with lanes to be looked at: the step within the
  // block above, the lanes in the low byte.
  uint32_t marked[kBlockSteps];
  for (uint64_t block = 0; block < steps; block += kBlockSteps) {
    const int blockSteps = static_cast<int>(std::min<uint64_t>(kBlockSteps, steps - block));
    int count = 0;
    for (int v = 0; v < blockSteps; ++v) {
      const __m256i parityFits =
          _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_xor_si256(laterDraw, parity), parityMask),
                             _mm256_setzero_si256());
      const __m256i fits = _mm256_and_si256(drawFits(firstDraw, firstCode), parityFits);
      const unsigned lanes = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(fits)));
      marked[count] = static_cast<uint32_t>(v) << 8 | lanes;
      count += lanes != 0;

      firstDraw = _mm256_add_epi32(firstDraw, firstAdvance);
      laterDraw = _mm256_add_epi8(laterDraw, laterAdvance);
#pragma GCC unroll 32
      for (int j = 1; j < kDegree; ++j) {
        __m256i* at = reinterpret_cast<__m256i*>(words[j]);
        const __m256i word = _mm256_add_epi32(_mm256_load_si256(at), laneStep[j]);
        // All ones where the word is still below the modulus (negative).
        const __m256i stays = _mm256_srai_epi32(word, 31);
        _mm256_store_si256(at, _mm256_sub_epi32(word, _mm256_andnot_si256(stays, modulus)));
        firstDraw = _mm256_sub_epi32(firstDraw, _mm256_andnot_si256(stays, firstWrapCost[j]));
        laterDraw = _mm256_sub_epi8(laterDraw, _mm256_andnot_si256(stays, laterWrapCost[j]));
        // Keeps the compiler from regrouping the sums over all the words,
        // which holds sixty values at once and spills them.
        __asm__("" : "+x"(firstDraw), "+x"(laterDraw));
      }
    }
    for (int i = 0; i < count; ++i) {
      const uint32_t base = first + static_cast<uint32_t>((block + (marked[i] >> 8)) * kLanes);
      for (unsigned lanes = marked[i] & 0xFF; lanes != 0; lanes &= lanes - 1) {
        const uint32_t seed = base + static_cast<uint32_t>(__builtin_ctz(lanes));
        lookClosely(seed, seedingWordsAt(seed, step), codes, seeds);
      }
    }
  }
}

bool haveVectorScan() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

#else

bool haveVectorScan() { return false; }

#endif

// One half of the range, kLanes seeds at a time where the processor can,
// one at a time for the seeds that do not fill a step.
void scanHalfFastest(uint32_t first, uint32_t last, std::span<const int8_t> codes,
                     std::vector<uint32_t>& seeds) {
#if defined(__x86_64__)
  if (haveVectorScan()) {
    const uint64_t steps = (uint64_t{last} - first + 1) / kLanes;
    if (steps > 0) {
      scanLanes(first, steps, codes, seeds);
      const uint64_t next = first + steps * kLanes;
      if (next > last) return;
      first = static_cast<uint32_t>(next);
    }
  }
#endif
  scanHalf(first, last, codes, seeds);
}

}  // namespace

bool seedFits(uint32_t seed, std::span<const int8_t> codes) {
  return quickDrawsFit(PanelGenerator::seedingWords(seed), codes) && fitsInFull(seed, codes);
}

bool vectorSeedScan() { return haveVectorScan(); }

std::vector<uint32_t> fittingSeedsIn(uint32_t first, uint32_t last, std::span<const int8_t> codes,
                                     SeedScan scan) {
  const auto scanOneHalf = scan == SeedScan::OneByOne ? scanHalf : scanHalfFastest;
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
    scanOneHalf(first, std::min(last, kHalf - 1), codes, seeds);
    if (last < kHalf) return seeds;
    first = kHalf;
  }
  scanOneHalf(first, last, codes, seeds);
  return seeds;
}

std::vector<uint32_t> fittingSeeds(std::span<const int8_t> codes, unsigned threads,
                                   const SearchProgress& progress, uint32_t first, uint32_t last,
                                   SeedScan scan) {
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
      const std::vector<uint32_t> local = fittingSeedsIn(
          static_cast<uint32_t>(start), static_cast<uint32_t>(stop - 1), codes, scan);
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
