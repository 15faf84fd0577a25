// Damaged logs: every reference log cut, spliced and overwritten at random
// places (a fixed generator, so every run tries the same inputs). Each is
// either read, with a value the page can be drawn from, or refused with a
// LogError naming it: nothing else may happen, least of all in the
// sanitizer build.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "companion/logs/log_reader.h"
#include "companion/pages/match_page.h"
#include "test_support.h"

namespace {

constexpr int kMutationsPerLog = 200;
constexpr uint32_t kGeneratorSeed = 20261218;

std::string mutated(const std::string& log, std::mt19937& random) {
  std::string bytes = log;
  auto place = [&](size_t size) { return std::uniform_int_distribution<size_t>(0, size)(random); };
  switch (random() % 5) {
    case 0:  // cut
      bytes.resize(place(bytes.size()));
      break;
    case 1: {  // overwrite a few bytes, Shift_JIS lead bytes among them
      const int count = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < count && !bytes.empty(); ++i) {
        bytes[place(bytes.size() - 1)] = static_cast<char>(random() % 256);
      }
      break;
    }
    case 2: {  // remove a piece
      const size_t from = place(bytes.size());
      bytes.erase(from, place(200));
      break;
    }
    case 3: {  // repeat a piece somewhere else
      const size_t from = place(bytes.size());
      const std::string piece = bytes.substr(from, place(400));
      bytes.insert(place(bytes.size()), piece);
      break;
    }
    default: {  // swap the digits of a number
      const size_t at = bytes.find_first_of("0123456789", place(bytes.size()));
      if (at != std::string::npos) bytes[at] = static_cast<char>('0' + random() % 10);
      break;
    }
  }
  return bytes;
}

TEST(LogReaderRobustness, DamagedReferenceLogsAreReadOrRefused) {
  std::mt19937 random(kGeneratorSeed);
  int read = 0;
  int refused = 0;
  for (const char* match : {"match-1", "match-2", "match-3", "match-4", "match-5", "match-6"}) {
    const std::string log = test_support::readFile(std::string(TEST_FIXTURES_DIR) + "/golden/" +
                                                   match + "/resultia.txt");
    for (int i = 0; i < kMutationsPerLog; ++i) {
      const std::string bytes = mutated(log, random);
      try {
        const MatchLog value = parseMatchLog(bytes, "damaged");
        ++read;
        EXPECT_LE(value.turns.size(), static_cast<size_t>(kTurns));
        for (int side = 0; side < 2; ++side) {
          EXPECT_EQ(value.opening[side].panels.size(),
                    static_cast<size_t>(value.opening[side].sense));
        }
        EXPECT_FALSE(renderMatchPage(value, "damaged", 0).empty());
      } catch (const LogError& e) {
        ++refused;
        EXPECT_EQ(std::string(e.what()).rfind("damaged: ", 0), 0u) << e.what();
      }
    }
  }
  // Both outcomes occur, or the mutations test nothing.
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
