// The real program, run in a temporary folder on fixture files: exit status,
// what it prints, and whether it leaves resultia.txt as a rejected run must.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

const std::string kFixtures = std::string(TEST_FIXTURES_DIR) + "/program";

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

ProgramRun runProgramIn(const TempDir& folder) {
  const std::string command = "cd '" + folder.path().string() + "' && '" BATTLE_PROGRAM
                              "' >stdout.txt 2>stderr.txt </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(folder.file("stdout.txt"));
  run.err = readFile(folder.file("stderr.txt"));
  return run;
}

void copyFixture(const TempDir& folder, const std::string& name) {
  writeFile(folder.file(name), readFile(kFixtures + "/" + name));
}

TEST(Program, PlaysAMatchAndWritesTheLogWithCrLf) {
  TempDir folder;
  copyFixture(folder, "Skills.xml");
  copyFixture(folder, "chara.txt");

  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");

  const std::string log = readFile(folder.file("resultia.txt"));
  ASSERT_FALSE(log.empty());
  size_t lineFeeds = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] != '\n') continue;
    ++lineFeeds;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(log[i - 1], '\r') << "bare line feed at byte " << i;
  }
  EXPECT_GT(lineFeeds, 10u);
  // Carriage returns only ever come before line feeds.
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] == '\r') {
      EXPECT_TRUE(i + 1 < log.size() && log[i + 1] == '\n') << "bare carriage return at " << i;
    }
  }
}

// Runs that cannot play: each leaves an existing log exactly as it was.
struct RejectedRun {
  const char* what;
  bool withSkills;
  bool withRoster;
  const char* rosterText;  // replaces the fixture roster when set
  const char* expectedOut;
  const char* expectedErrPart;
};

class RejectedRunTest : public ::testing::TestWithParam<RejectedRun> {};

TEST_P(RejectedRunTest, ExitsWithOneAndLeavesTheLogAlone) {
  const RejectedRun& row = GetParam();
  TempDir folder;
  if (row.withSkills) copyFixture(folder, "Skills.xml");
  if (row.withRoster) copyFixture(folder, "chara.txt");
  if (row.rosterText != nullptr) writeFile(folder.file("chara.txt"), row.rosterText);
  const std::string earlier = "an earlier log\r\n";
  writeFile(folder.file("resultia.txt"), earlier);

  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, row.expectedOut);
  if (row.expectedErrPart[0] == '\0') {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(row.expectedErrPart), std::string::npos) << run.err;
  }
  EXPECT_EQ(readFile(folder.file("resultia.txt")), earlier);
}

INSTANTIATE_TEST_SUITE_P(
    Program, RejectedRunTest,
    ::testing::Values(
        RejectedRun{"MissingRoster", true, false, nullptr, "File not found.\n", ""},
        RejectedRun{"MissingCatalogue", false, true, nullptr, "", "Skills.xml"},
        RejectedRun{"RosterOfOne", true, false, "1\n40 1 2 ab name\n", "", "chara.txt"},
        RejectedRun{"RosterWithWordForNumber", true, false, "2\n40 x 2 ab one\n40 1 2 ab two\n",
                    "", "chara.txt"}),
    [](const ::testing::TestParamInfo<RejectedRun>& info) { return info.param.what; });

TEST(Program, MissingRosterCreatesNoLog) {
  TempDir folder;
  copyFixture(folder, "Skills.xml");
  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "File not found.\n");
  EXPECT_FALSE(std::filesystem::exists(folder.file("resultia.txt")));
}

TEST(Program, ReportsALogThatCannotBeCreated) {
  TempDir folder;
  copyFixture(folder, "Skills.xml");
  copyFixture(folder, "chara.txt");
  std::filesystem::create_directory(folder.file("resultia.txt"));
  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("resultia.txt"), std::string::npos) << run.err;
}

}  // namespace
