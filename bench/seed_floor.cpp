// The seed search against its floor, in one run: the CPU time per seed of
// fittingSeeds (as battle-lab seed runs it) beside that of the least a
// search of this kind must do, which is to step the 31 seeding words of
// every seed and test its first draw. The floor steps eight seeds side by
// side (AVX2), as the search's vector scan does, and tests only the first
// draw; it finds nothing, it only counts the seeds whose first draw fits.
// Both run on the same threads over the same chunks of seeds.
//
//   bench-seed-floor [--log FILE] [--jobs N] [--first S] [--last S] [--rounds R] [--scalar]
//
// --log: the log whose opening panels are searched for (default: the
// first reference match); --rounds: floor and search R times each, in
// turn (default 1); --scalar: the search steps one seed at a time.

#include <immintrin.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/elements.h"
#include "catalogue/xml_library.h"
#include "combatants/panel_generator.h"
#include "companion/logs/log_reader.h"
#include "companion/logs/log_seed.h"
#include "companion/logs/seed_search.h"

namespace {

constexpr int kDegree = PanelGenerator::kDegree;
constexpr uint32_t kModulus = PanelGenerator::kSeedingModulus;
constexpr int kLanes = 8;
// The same chunks as the search's.
constexpr uint64_t kChunk = 1 << 20;

using Words = PanelGenerator::Words;

// The first draw's coefficients over the seeding words: the recurrence run
// through the warm-up on coefficient vectors.
Words firstDrawCoefficients() {
  std::array<Words, kDegree> state{};
  for (int i = 0; i < kDegree; ++i) state[i][i] = 1;
  int front = PanelGenerator::kSeparation;
  int rear = 0;
  for (int step = 0; step <= PanelGenerator::kWarmUpDraws; ++step) {
    for (int j = 0; j < kDegree; ++j) state[front][j] += state[rear][j];
    if (step == PanelGenerator::kWarmUpDraws) return state[front];
    front = front + 1 == kDegree ? 0 : front + 1;
    rear = rear + 1 == kDegree ? 0 : rear + 1;
  }
  return {};
}

const Words kLead = firstDrawCoefficients();

// x mod 6 == code for x < 2^31 and x >= code: (x - code) * 3^-1, rotated
// right by one, is at most (2^32 - 1) / 6.
__attribute__((target("avx2"))) inline __m256i firstDrawFits(__m256i sum, __m256i code) {
  static_assert(kElementCount == 6);
  const __m256i product = _mm256_mullo_epi32(_mm256_sub_epi32(_mm256_srli_epi32(sum, 1), code),
                                             _mm256_set1_epi32(static_cast<int>(0xAAAAAAABu)));
  const __m256i rotated =
      _mm256_or_si256(_mm256_srli_epi32(product, 1), _mm256_slli_epi32(product, 31));
  const __m256i bound = _mm256_set1_epi32(static_cast<int>(UINT32_MAX / 6));
  return _mm256_cmpeq_epi32(_mm256_min_epu32(rotated, bound), rotated);
}

// Seeds first to first + 8 * vectors - 1 (one half of the range, not 0):
// how many have a first draw of code.
__attribute__((target("avx2"))) uint64_t floorKernel(uint32_t first, uint64_t vectors, int code) {
  alignas(32) uint32_t words[kDegree][kLanes];
  alignas(32) uint32_t sums[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) {
    const Words seeded = PanelGenerator::seedingWords(first + lane);
    uint32_t sum = 0;
    for (int j = 0; j < kDegree; ++j) sum += kLead[j] * seeded[j];
    sums[lane] = sum;
    // Less the modulus: the sign tells whether the next step wraps.
    for (int j = 1; j < kDegree; ++j) words[j][lane] = seeded[j] - kModulus;
  }
  __m256i step[kDegree];
  __m256i wrapCost[kDegree];
  uint32_t advance = kLead[0] * kLanes;
  uint32_t power = 1;
  for (int j = 1; j < kDegree; ++j) {
    power = static_cast<uint32_t>(uint64_t{power} * PanelGenerator::kSeedingMultiplier % kModulus);
    const uint32_t stepped = static_cast<uint32_t>(uint64_t{power} * kLanes % kModulus);
    step[j] = _mm256_set1_epi32(static_cast<int>(stepped));
    wrapCost[j] = _mm256_set1_epi32(static_cast<int>(kLead[j] * kModulus));
    advance += kLead[j] * stepped;
  }
  const __m256i modulus = _mm256_set1_epi32(static_cast<int>(kModulus));
  const __m256i codes = _mm256_set1_epi32(code);
  const __m256i advanceAll = _mm256_set1_epi32(static_cast<int>(advance));
  __m256i sum = _mm256_load_si256(reinterpret_cast<const __m256i*>(sums));
  uint64_t fits = 0;
  for (uint64_t v = 0; v < vectors; ++v) {
    const __m256i fit = firstDrawFits(sum, codes);
    fits += static_cast<unsigned>(__builtin_popcount(_mm256_movemask_ps(_mm256_castsi256_ps(fit))));
    sum = _mm256_add_epi32(sum, advanceAll);
#pragma GCC unroll 32
    for (int j = 1; j < kDegree; ++j) {
      __m256i* at = reinterpret_cast<__m256i*>(words[j]);
      const __m256i word = _mm256_add_epi32(_mm256_load_si256(at), step[j]);
      const __m256i stays = _mm256_srai_epi32(word, 31);
      _mm256_store_si256(at, _mm256_sub_epi32(word, _mm256_andnot_si256(stays, modulus)));
      sum = _mm256_sub_epi32(sum, _mm256_andnot_si256(stays, wrapCost[j]));
      // Keeps the compiler from regrouping the sum over all the words,
      // which holds thirty values at once and spills them.
      __asm__("" : "+x"(sum));
    }
  }
  return fits;
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The floor over first..last on jobs threads, chunk by chunk: seeds whose
// first draw fits. Seed 0 and the few seeds at the end of a chunk that do
// not fill eight lanes are left out (under 8 in 2^20).
uint64_t floorScan(uint32_t first, uint32_t last, int code, unsigned jobs) {
  const uint64_t end = uint64_t{last} + 1;
  std::atomic<uint64_t> next{first};
  std::atomic<uint64_t> fits{0};
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < jobs; ++t) {
    threads.emplace_back([&] {
      uint64_t own = 0;
      for (;;) {
        uint64_t start = next.fetch_add(kChunk);
        if (start >= end) break;
        const uint64_t stop = std::min(start + kChunk, end);
        if (start == 0) start = 1;
        constexpr uint64_t kHalf = uint64_t{1} << 31;
        if (start < kHalf && stop > kHalf) {
          own += floorKernel(static_cast<uint32_t>(start), (kHalf - start) / kLanes, code);
          start = kHalf;
        }
        own += floorKernel(static_cast<uint32_t>(start), (stop - start) / kLanes, code);
      }
      fits += own;
    });
  }
  for (std::thread& thread : threads) thread.join();
  return fits.load();
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: bench-seed-floor [--log FILE] [--jobs N] [--first S] [--last S] "
               "[--rounds R] [--scalar]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::string logPath = std::string(TEST_FIXTURES_DIR) + "/golden/match-1/resultia.txt";
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  uint32_t first = 0;
  uint32_t last = UINT32_MAX;
  SeedScan scan = SeedScan::Fastest;
  int rounds = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--scalar") {
      scan = SeedScan::OneByOne;
      continue;
    }
    if (i + 1 >= argc) usage();
    const char* value = argv[++i];
    if (option == "--log") {
      logPath = value;
    } else if (option == "--jobs") {
      jobs = static_cast<unsigned>(std::max(1L, std::strtol(value, nullptr, 10)));
    } else if (option == "--rounds") {
      rounds = std::max(1, std::atoi(value));
    } else if (option == "--first") {
      first = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
    } else if (option == "--last") {
      last = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
    } else {
      usage();
    }
  }
  if (first > last) usage();
  if (!__builtin_cpu_supports("avx2")) {
    std::fprintf(stderr, "bench-seed-floor: the floor needs AVX2, which this processor lacks\n");
    return 1;
  }
  std::vector<int8_t> codes;
  {
    const XmlLibrary xml;  // the log reader decodes names with the library's transcoder
    codes = openingPanels(readMatchLog(logPath));
  }
  if (codes.empty()) {
    std::fprintf(stderr, "bench-seed-floor: %s shows no panels\n", logPath.c_str());
    return 1;
  }
  const double seeds = static_cast<double>(uint64_t{last} - first + 1);

  // Rounds alternate floor and search, so that both meet the same load;
  // the medians are the figures, the minima say how far the load moved them.
  std::vector<double> floorCpu, searchCpu, floorWall, searchWall, ratios;
  uint64_t firstFits = 0;
  std::vector<uint32_t> found;
  for (int round = 0; round < rounds; ++round) {
    double cpu = cpuSeconds();
    double wall = wallSeconds();
    firstFits = floorScan(first, last, codes[0], jobs);
    floorCpu.push_back(cpuSeconds() - cpu);
    floorWall.push_back(wallSeconds() - wall);

    cpu = cpuSeconds();
    wall = wallSeconds();
    found = fittingSeeds(codes, jobs, {}, first, last, scan);
    searchCpu.push_back(cpuSeconds() - cpu);
    searchWall.push_back(wallSeconds() - wall);
    ratios.push_back(searchCpu.back() / floorCpu.back());
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  const auto least = [](const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
  };

  std::printf("seeds %.0f (%u to %u), %u threads, %zu panels, %d rounds\n", seeds, first, last,
              jobs, codes.size(), rounds);
  std::printf(
      "floor:  %6.2f ns cpu per seed (least %.2f), %7.2f s wall (first draw fits %.4f of "
      "seeds)\n",
      median(floorCpu) / seeds * 1e9, least(floorCpu) / seeds * 1e9, median(floorWall),
      static_cast<double>(firstFits) / seeds);
  std::printf("search: %6.2f ns cpu per seed (least %.2f), %7.2f s wall (%s; found",
              median(searchCpu) / seeds * 1e9, least(searchCpu) / seeds * 1e9, median(searchWall),
              scan == SeedScan::OneByOne ? "one seed at a time"
              : vectorSeedScan()         ? "vector scan"
                                         : "one seed at a time, no AVX2");
  for (const uint32_t seed : found) std::printf(" %u", seed);
  std::printf(")\nsearch / floor, cpu: median of the rounds' ratios %.2f, of the least %.2f\n",
              median(ratios), least(searchCpu) / least(floorCpu));
  return 0;
}
