// The real program, run in a temporary folder on fixture files: exit status,
// what it prints, and whether it leaves resultia.txt as a rejected run must.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bad_inputs.h"
#include "catalogue/japanese_text.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;
using namespace bad_inputs;

// The status keeps -1 unless the shell that ran the program ended by a normal exit.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program through a shell inside the folder, so relative file names resolve there, and
// reads both output streams back from files. These stay in the folder as stdout.txt and
// stderr.txt. The path stands in single quotes, so it may hold spaces but no single quote.
ProgramRun runProgramIn(const TempDir& folder) {
  const std::string command = "cd '" + folder.path().string() +
                              "' && '" BATTLE_PROGRAM "' >stdout.txt 2>stderr.txt </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  // This is the exit status of the shell, so a failed cd also shows up here as a nonzero status.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(folder.file("stdout.txt"));
  run.err = readFile(folder.file("stderr.txt"));
  return run;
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
    // A line feed at byte 0 has to stop the test here, because i - 1 would wrap around and index
    // far outside the log.
    ASSERT_GT(i, 0u);
    EXPECT_EQ(log[i - 1], '\r') << "bare line feed at byte " << i;
  }
  // Without a minimum count, a log with no line feeds at all would pass the loop above.
  EXPECT_GT(lineFeeds, 10u);
  // Carriage returns only ever come before line feeds.
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] == '\r') {
      EXPECT_TRUE(i + 1 < log.size() && log[i + 1] == '\n') << "bare carriage return at " << i;
    }
  }
}

class InputCaseTest : public ::testing::TestWithParam<InputCase> {};

// A rejected row must leave the earlier log byte for byte; any other row must replace it with a
// finished one.
TEST_P(InputCaseTest, EndsCleanly) {
  const InputCase& row = GetParam();
  TempDir folder;
  placeInput(folder, "Skills.xml", row.catalogue);
  placeInput(folder, "chara.txt", row.roster);
  const std::string earlier = "an earlier log\r\n";
  writeFile(folder.file("resultia.txt"), earlier);

  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.out, row.expectedOut);
  // An empty expected part means nothing may be printed; it needs its own branch because find("")
  // succeeds on any text.
  if (row.expectedErrPart[0] == '\0') {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(row.expectedErrPart), std::string::npos) << run.err;
    // The first line feed must be the last byte: "ab\n" gives 2 and 3 - 1, while "a\nb\n" gives 1
    // and 4 - 1 and fails.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line expected: " << run.err;
  }
  const std::string log = readFile(folder.file("resultia.txt"));
  if (row.outcome == Outcome::Rejected) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(log, earlier);
  } else {
    EXPECT_EQ(run.status, 0);
    // Two closing status blocks end with an empty line each.
    ASSERT_GE(log.size(), 4u);
    // The size check above keeps size() - 4 from wrapping, which would make substr throw.
    EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
    EXPECT_NE(log, earlier);
  }
}

INSTANTIATE_TEST_SUITE_P(Program, InputCaseTest, ::testing::ValuesIn(kInputCases), rowName);

TEST(Program, RejectsAHundredAndFirstSkill) {
  TempDir folder;
  writeFile(folder.file("Skills.xml"), catalogueOfCopies(101));
  writeFile(folder.file("chara.txt"), TWO_ENTRIES);
  const std::string earlier = "an earlier log\r\n";
  writeFile(folder.file("resultia.txt"), earlier);

  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 1);
  // The message must name the first skill past the limit, by its number.
  EXPECT_NE(run.err.find("skill 101"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(folder.file("resultia.txt")), earlier);
}

// The shipped example files play a whole match. In the sanitizer build the
// leak checker also watches this run.
TEST(Program, PlaysTheExampleFiles) {
  TempDir folder;
  test_support::placeExamples(folder);
  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  const std::string log = readFile(folder.file("resultia.txt"));
  std::string endLine = jp::kEndLine.sjis;
  endLine.resize(endLine.size() - 2);  // without its two line ends
  // The log ends its lines with CR LF, so the two bytes cut off above are replaced by two such
  // pairs before the search.
  EXPECT_NE(log.find(endLine + "\r\n\r\n"), std::string::npos);
}

// No earlier log is placed here, so the file's absence afterwards shows that the run did not
// create one.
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
  // A directory under the log's name makes opening it for writing fail, whatever permissions the
  // user has.
  std::filesystem::create_directory(folder.file("resultia.txt"));
  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "resultia.txt: cannot be created: Is a directory\n");
  // The failed run must not have removed or replaced what stood in the log's place.
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("resultia.txt")));
}

}  // namespace
