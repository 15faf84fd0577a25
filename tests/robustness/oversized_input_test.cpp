// A run whose input file has no end (a device, a FIFO, a huge file) stops
// reading just past the bound, says so in one line and fails, leaving the
// log of an earlier run as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/run_battle.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

const std::string kCatalogue = "<s><skill><shortname>ab</shortname><name>n</name></skill></s>";
const std::string kRoster = "2\n40 1 2 ab one\n40 1 2 ab two\n";
const std::string kEarlierLog = "an earlier log\r\n";

struct RunOutcome {
  int status;
  std::string err;
};

// Plays in folder with name pointing at /dev/zero and the other file good.
RunOutcome runWithEndlessFile(const TempDir& folder, const std::string& name) {
  if (name != "Skills.xml") writeFile(folder.file("Skills.xml"), kCatalogue);
  if (name != "chara.txt") writeFile(folder.file("chara.txt"), kRoster);
  std::filesystem::create_symlink("/dev/zero", folder.file(name));
  writeFile(folder.file("resultia.txt"), kEarlierLog);
  testing::internal::CaptureStderr();
  const int status = runBattle(1, folder.path().string());
  return {status, testing::internal::GetCapturedStderr()};
}

TEST(OversizedInput, EndlessCatalogueFailsWithOneLine) {
  TempDir folder;
  const RunOutcome run = runWithEndlessFile(folder, "Skills.xml");
  EXPECT_EQ(run.status, 1);
  // Named as a run in that folder names it, as the roster is.
  EXPECT_EQ(run.err, "Skills.xml: larger than 16777216 bytes\n");
  EXPECT_EQ(readFile(folder.file("resultia.txt")), kEarlierLog);
}

TEST(OversizedInput, EndlessRosterFailsWithOneLine) {
  TempDir folder;
  const RunOutcome run = runWithEndlessFile(folder, "chara.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "chara.txt: larger than 16777216 bytes\n");
  EXPECT_EQ(readFile(folder.file("resultia.txt")), kEarlierLog);
}

}  // namespace
