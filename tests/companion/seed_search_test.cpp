// The seed search must find exactly the seeds whose panels a match would
// draw: its quick test of the first draws by dot product has to agree with
// playing the generator out, and its threads with a plain loop.

#include "companion/logs/seed_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "catalogue/elements.h"
#include "combatants/panel_generator.h"
#include "companion/parallel/thread_count.h"
#include "companion_support.h"

namespace {

std::vector<int8_t> panelsOf(uint32_t seed, size_t count) {
  PanelGenerator generator(seed);
  std::vector<int8_t> codes(count);
  for (int8_t& code : codes) code = static_cast<int8_t>(generator.next() % kElementCount);
  return codes;
}

// Every seed of [first, last] that fits, by playing the generator out.
std::vector<uint32_t> fittingByGenerator(uint32_t first, uint32_t last,
                                         const std::vector<int8_t>& codes) {
  std::vector<uint32_t> seeds;
  for (uint64_t seed = first; seed <= last; ++seed) {
    if (panelsOf(static_cast<uint32_t>(seed), codes.size()) == codes) {
      seeds.push_back(static_cast<uint32_t>(seed));
    }
  }
  return seeds;
}

struct SearchCase {
  uint32_t seed;    // the seed the panels come from
  size_t panels;    // how many panels the log shows
  uint32_t radius;  // seeds tried on each side
};

class SeedSearch : public ::testing::TestWithParam<SearchCase> {};

// Few panels leave many seeds that fit; many panels single out one. Both
// sides of the quick test (fewer and more panels than it checks) and both
// halves of the seed range, and a range across the middle, are covered.
TEST_P(SeedSearch, FindsExactlyTheSeedsThatDrawThePanels) {
  const SearchCase& c = GetParam();
  const std::vector<int8_t> codes = panelsOf(c.seed, c.panels);
  const uint32_t first = c.seed > c.radius ? c.seed - c.radius : 0;
  const uint32_t last = c.seed < UINT32_MAX - c.radius ? c.seed + c.radius : UINT32_MAX;
  const std::vector<uint32_t> expected = fittingByGenerator(first, last, codes);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(fittingSeedsIn(first, last, codes), expected);
  EXPECT_EQ(fittingSeeds(codes, 4, {}, first, last), expected);
}

INSTANTIATE_TEST_SUITE_P(Panels, SeedSearch,
                         ::testing::Values(SearchCase{12345, 3, 3000}, SearchCase{0, 5, 2000},
                                           SearchCase{1700000000, 8, 2000},
                                           SearchCase{2147483648u, 9, 2000},
                                           SearchCase{2147483647u, 3, 2000},
                                           SearchCase{4294967295u, 100, 2000},
                                           SearchCase{77, 150, 500}));

struct ScanCase {
  uint32_t seed;  // the seed the panels come from
  size_t panels;
  uint32_t first;
  uint32_t last;
};

class VectorScan : public ::testing::TestWithParam<ScanCase> {};

// The vector scan lets through only seeds whose first draw and the parity
// of the next four fit; it must never hold back one that fits. With one to
// five panels many seeds fit, so the test of each draw is put to work, and
// the ranges start and end off the steps of eight seeds and the blocks of
// steps, at 0, at 2^31 - 1 (whose words from the second on are 0), across
// the middle and at the top of the range.
TEST_P(VectorScan, FindsWhatTheScanOneSeedAtATimeFinds) {
  if (!vectorSeedScan()) GTEST_SKIP() << "no vector scan on this processor";
  const ScanCase& c = GetParam();
  const std::vector<int8_t> codes = panelsOf(c.seed, c.panels);
  const std::vector<uint32_t> oneByOne = fittingSeedsIn(c.first, c.last, codes, SeedScan::OneByOne);
  ASSERT_FALSE(oneByOne.empty());
  EXPECT_EQ(fittingSeedsIn(c.first, c.last, codes), oneByOne);
}

INSTANTIATE_TEST_SUITE_P(Ranges, VectorScan,
                         ::testing::Values(ScanCase{5, 1, 0, 20011}, ScanCase{5, 2, 3, 40009},
                                           ScanCase{1700000000, 3, 1699990001, 1700100003},
                                           ScanCase{2147483647u, 5, 2147000001u, 2147483647u},
                                           ScanCase{2147483648u, 2, 2147400007u, 2147600013u},
                                           ScanCase{4294967295u, 4, 4294767291u, 4294967295u},
                                           ScanCase{77, 9, 1, 2000000}));

TEST(SeedSearch, ThreadsAgreeWithOneLoopOverManyChunks) {
  // Two panels: about one seed in 36 fits, so every chunk holds some.
  const std::vector<int8_t> codes = {2, 5};
  const uint32_t first = 3'000'000'000u;
  const uint32_t last = first + (1u << 22) + 12345;
  const std::vector<uint32_t> alone = fittingSeedsIn(first, last, codes);
  EXPECT_EQ(fittingSeeds(codes, 7, {}, first, last), alone);
  EXPECT_EQ(fittingSeeds(codes, 1, {}, first, last), alone);
}

// Threads that cannot all start end the search with the error, after the
// ones that did start are joined, instead of terminating the program.
TEST(SeedSearch, ThreadsThatCannotStartEndItWithAnError) {
  if (companion_support::kAddressSpaceIsShadowed) GTEST_SKIP() << "sanitizer build";
  const std::vector<int8_t> codes = {2, 5};
  EXPECT_EQ(companion_support::whenThreadsCannotStart(
                [&] { fittingSeeds(codes, kMaxJobs, {}, 0, 1u << 30); }),
            "refused");
}

TEST(SeedSearch, NoPanelsFitEverySeed) { EXPECT_EQ(fittingSeedsIn(10, 19, {}).size(), 10u); }

}  // namespace
