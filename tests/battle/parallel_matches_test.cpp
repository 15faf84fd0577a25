// Matches share nothing but their catalogue: the same seeded matches played
// one after another and on several threads at once, each into a memory log
// of its own over one const catalogue, write the same logs and results. The
// CI runs this test built with ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "battle/loaded_run.h"
#include "battle/match.h"
#include "combatants/battle_log.h"

namespace {

constexpr int kThreads = 4;
constexpr int kSeedsPerInput = 24;

struct Played {
  std::string log;
  MatchResult result;
};

// One match of the list: which input, which seed.
struct Job {
  const LoadedRun* input;
  uint32_t seed;
};

Played play(const Job& job) {
  BattleLog log;
  openMemoryLog(log);
  Played played;
  played.result =
      playMatch(*job.input->catalogue, job.input->roster[0], job.input->roster[1], job.seed, log);
  closeBattleLog(log);
  played.log = std::move(log.memory);
  return played;
}

TEST(ParallelMatches, ThreadsWriteTheLogsOfOneThreadAfterAnother) {
  const std::string root = std::string(EXAMPLES_DIR) + "/..";
  std::vector<LoadedRun> inputs;
  inputs.push_back(loadRun(root + "/examples"));
  inputs.push_back(loadRun(root + "/bench/fixtures", "skills-100.xml", "chara-100.txt"));
  inputs.push_back(loadRun(std::string(TEST_FIXTURES_DIR) + "/golden/match-4"));
  for (const LoadedRun& input : inputs) ASSERT_GE(input.roster.size(), 2u);

  std::vector<Job> jobs;
  for (const LoadedRun& input : inputs) {
    for (uint32_t s = 0; s < kSeedsPerInput; ++s) jobs.push_back({&input, s * 2654435761u});
  }

  std::vector<Played> alone;
  for (const Job& job : jobs) alone.push_back(play(job));

  // Thread t plays jobs t, t + kThreads, ...; each slot is written by one thread.
  std::vector<Played> together(jobs.size());
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&jobs, &together, t] {
      for (size_t j = static_cast<size_t>(t); j < jobs.size(); j += kThreads) {
        together[j] = play(jobs[j]);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (size_t j = 0; j < jobs.size(); ++j) {
    SCOPED_TRACE("job " + std::to_string(j) + ", seed " + std::to_string(jobs[j].seed));
    ASSERT_FALSE(alone[j].log.empty());
    EXPECT_EQ(together[j].log, alone[j].log);
    EXPECT_EQ(together[j].result, alone[j].result);
  }
}

}  // namespace
