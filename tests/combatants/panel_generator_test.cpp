// The match's own generator must give the very sequence of the C library's
// srand and rand, or no stored log could be replayed from its seed.

#include "combatants/panel_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDraws = 1'000'000;

class PanelGeneratorSequence : public ::testing::TestWithParam<uint32_t> {};

TEST_P(PanelGeneratorSequence, EqualsTheCLibraryGenerator) {
  const uint32_t seed = GetParam();
  PanelGenerator generator(seed);
  std::srand(seed);
  for (int i = 0; i < kDraws; ++i) {
    const int expected = std::rand();
    const int32_t actual = generator.next();
    if (actual != expected) {
      FAIL() << "seed " << seed << ", draw " << i << ": " << actual << " instead of " << expected;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PanelGeneratorSequence,
                         ::testing::Values(0u, 1u, 2u, 12345u, 1700000000u, 2147483647u,
                                           2147483648u, 4294967295u));

// Seeds from all over the range, a few draws each: the seeding arithmetic
// has its edge cases (a negative first word, a zero seed) in the seeds.
TEST(PanelGenerator, FirstDrawsEqualTheCLibraryAcrossTheRange) {
  uint32_t seed = 0;
  for (int i = 0; i < 100'000; ++i) {
    seed += 42'949u + static_cast<uint32_t>(i);
    PanelGenerator generator(seed);
    std::srand(seed);
    for (int draw = 0; draw < 3; ++draw) {
      const int expected = std::rand();
      ASSERT_EQ(generator.next(), expected) << "seed " << seed << ", draw " << draw;
    }
  }
}

// A row drawn at once is the values of one draw each, in order, wherever the
// run starts and ends among the generator's words: runs of every length
// around its wraps (28 and 3 steps apart) and past its 31 words, between
// single draws.
TEST(PanelGenerator, FillGivesTheDrawsOfNextInOrder) {
  const size_t runs[] = {0, 1, 2, 3, 4, 27, 28, 29, 30, 31, 32, 50, 62, 100, 1000, 1, 3, 28};
  PanelGenerator filled(20240601);
  PanelGenerator drawn(20240601);
  for (const size_t run : runs) {
    SCOPED_TRACE(run);
    std::vector<int32_t> values(run);
    filled.fill(values.data(), run);
    for (size_t i = 0; i < run; ++i) ASSERT_EQ(values[i], drawn.next()) << "value " << i;
    ASSERT_EQ(filled.next(), drawn.next());
  }
}

// Two generators never share state: drawing from one leaves the other's
// sequence as it was.
TEST(PanelGenerator, IsAValueOfItsOwn) {
  PanelGenerator first(7);
  PanelGenerator second(7);
  for (int i = 0; i < 1000; ++i) first.next();
  PanelGenerator fresh(7);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(second.next(), fresh.next());
}

}  // namespace
