// Progress for batch jobs: --progress writes whole lines (no carriage
// return) with the percent done and the time elapsed, wherever standard
// error goes, for every long-running command; --quiet and --progress
// exclude each other.

#include <gtest/gtest.h>

#include <string>

#include "companion/output/progress_line.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using companion_support::ProgramRun;
using companion_support::runLab;
using test_support::placeExamples;
using test_support::TempDir;

TEST(ProgressText, SaysDonePercentElapsedAndLeft) {
  struct Case {
    uint64_t done, total;
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, 2400, 0, "0/2400 matches, 0.0 %, 0:00:00 elapsed"},
      {1200, 2400, 12.5, "1200/2400 matches, 50.0 %, 0:00:12 elapsed, about 0:00:12 left"},
      // Tenths are cut, never rounded up to a whole that is not done.
      {2399, 2400, 3725, "2399/2400 matches, 99.9 %, 1:02:05 elapsed, about 0:00:01 left"},
      {2400, 2400, 4000, "2400/2400 matches, 100.0 %, 1:06:40 elapsed"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(progressText(row.done, row.total, "matches", row.seconds), row.text);
  }
}

TEST(ProgressLines, TournamentWritesLinesIntoAFile) {
  TempDir folder;
  placeExamples(folder);
  const ProgramRun run =
      runLab("tournament --seed 2 --matches 5 --jobs 2 --progress", folder.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "progress: 60 matches on 2 threads\n"
            "progress: 60/60 matches, 100.0 %, 0:00:00 elapsed\n");
}

// A search's total is its budget: the first line says so, and the last
// gives what it spent as all of it, however early the search stopped.
TEST(ProgressLines, ASearchSaysItsBudgetIsAtMostAndEndsAtWhatItSpent) {
  const char* const commands[] = {
      "order --entry 1 --seed 2 --matches 5 --jobs 2 --progress",
      "balance --vary 雨.damage=0..20 --seed 2 --matches 5 --jobs 2 --progress",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    TempDir folder;
    placeExamples(folder);
    const ProgramRun run = runLab(command, folder.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string first = run.err.substr(0, run.err.find('\n') + 1);
    EXPECT_EQ(first.rfind("progress: at most ", 0), 0u) << run.err;
    EXPECT_NE(first.find(" matches on 2 threads\n"), std::string::npos) << run.err;
    const size_t last = run.err.rfind("progress: ", run.err.size() - 2);
    ASSERT_NE(last, std::string::npos);
    const std::string end = run.err.substr(last);
    const size_t slash = end.find('/');
    ASSERT_NE(slash, std::string::npos) << end;
    const std::string done = end.substr(10, slash - 10);
    EXPECT_EQ(end.substr(slash + 1, done.size() + 19), done + " matches, 100.0 %, ") << end;
  }
}

TEST(ProgressLines, QuietAndProgressExcludeEachOther) {
  TempDir folder;
  placeExamples(folder);
  for (const char* command : {"tournament --seed 2 --matches 5", "seed resultia.txt"}) {
    const ProgramRun run = runLab(std::string(command) + " --quiet --progress", folder.path());
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_NE(run.err.find("--quiet"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
  }
}

}  // namespace
