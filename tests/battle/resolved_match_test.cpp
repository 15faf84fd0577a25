// A tournament looks each entry's skills up once and plays every match of
// the entry from that (playMatch on resolved entries): each such match must
// write the log and give the result of the match played from the roster
// entries, however many matches the resolved entries played before, and
// with one resolved entry on both sides.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/loaded_run.h"
#include "battle/match.h"
#include "combatants/battle_log.h"
#include "combatants/skill_list.h"

namespace {

constexpr uint32_t kSeeds = 6;

struct Played {
  std::string log;
  MatchResult result;
};

template <typename Entry>
Played play(const Catalogue& catalogue, const Entry& first, const Entry& second, uint32_t seed) {
  BattleLog log;
  openMemoryLog(log);
  Played played;
  played.result = playMatch(catalogue, first, second, seed, log);
  closeBattleLog(log);
  played.log = std::move(log.memory);
  return played;
}

TEST(ResolvedMatch, WritesTheLogAndResultOfTheMatchOfTheRosterEntries) {
  const std::string root = std::string(EXAMPLES_DIR) + "/..";
  const std::string fixtures = root + "/bench/fixtures";
  std::vector<LoadedRun> inputs;
  inputs.push_back(loadRun(root + "/examples"));
  inputs.push_back(loadRun(fixtures, "skills-100.xml", "chara-100.txt"));
  // Every turn at the bound of selection cycles, the lists at kMaxSlots.
  inputs.push_back(loadRun(fixtures + "/flood"));
  for (int match = 1; match <= 6; ++match) {
    inputs.push_back(
        loadRun(std::string(TEST_FIXTURES_DIR) + "/golden/match-" + std::to_string(match)));
  }
  for (size_t input = 0; input < inputs.size(); ++input) {
    const LoadedRun& run = inputs[input];
    std::vector<ResolvedEntry> resolved;
    for (const RosterEntry& entry : run.roster)
      resolved.push_back(resolveEntry(*run.catalogue, entry));
    for (size_t i = 0; i < run.roster.size(); ++i) {
      for (size_t j = 0; j < run.roster.size(); ++j) {
        for (uint32_t seed = 0; seed < kSeeds; ++seed) {
          SCOPED_TRACE("input " + std::to_string(input) + ", pair " + std::to_string(i + 1) + "," +
                       std::to_string(j + 1) + ", seed " + std::to_string(seed));
          const Played direct = play(*run.catalogue, run.roster[i], run.roster[j], seed);
          const Played fromResolved = play(*run.catalogue, resolved[i], resolved[j], seed);
          ASSERT_EQ(fromResolved.result, direct.result);
          ASSERT_EQ(fromResolved.log, direct.log);
        }
      }
    }
  }
}

}  // namespace
