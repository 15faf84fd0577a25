// The battle-lab program as users run it: what view prints, the names that
// come back as the UTF-8 catalogue wrote them, the pages written whole or
// not at all, and one line on standard error with status 1 for every
// faulty use.

#include <gtest/gtest.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "companion/logs/log_reader.h"
#include "companion/logs/log_text.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using companion_support::capture;
using companion_support::ProgramRun;
using companion_support::runLab;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// The log converted by iconv from the given table, CRs dropped.
std::string iconvText(const std::string& table, const std::string& path) {
  int status = -1;
  std::string text = capture("iconv -f " + table + " -t UTF-8 '" + path + "'", status);
  std::string out;
  for (const char c : text) {
    if (c != '\r') out += c;
  }
  return status == 0 ? out : std::string("iconv failed");
}

std::string golden(const char* match) {
  return std::string(TEST_FIXTURES_DIR) + "/golden/" + match + "/resultia.txt";
}

using BattleLab = ::testing::Test;

TEST_F(BattleLab, ViewPrintsTheLogOrOneTurnInUtf8) {
  const MatchLog log = readMatchLog(golden("match-2"));
  const ProgramRun whole = runLab("view '" + golden("match-2") + "'");
  EXPECT_EQ(whole.status, 0);
  EXPECT_EQ(whole.out, logText(log));
  EXPECT_EQ(whole.err, "");
  const ProgramRun turn = runLab("view '" + golden("match-2") + "' --turn 50");
  EXPECT_EQ(turn.status, 0);
  EXPECT_EQ(turn.out, turnText(log, 50));
  EXPECT_EQ(turn.out.substr(0, turn.out.find('\n')), log.lines[log.turns[49].firstLine - 1]);

  // Without LOG it reads resultia.txt in the current folder.
  TempDir folder;
  writeFile(folder.file("resultia.txt"), readFile(golden("match-4")));
  const ProgramRun plain = runLab("view --turn 1", folder.path().string());
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, turnText(readMatchLog(golden("match-4")), 1));
}

// ～ U+FF5E, ∥ U+2225 and ￢ U+FFE2 come back as the UTF-8 catalogue wrote
// them; iconv's SHIFT_JIS table would give 〜, ‖ and ¬, its CP932 table
// gives them back too.
TEST_F(BattleLab, ViewGivesBackTheCataloguesNames) {
  TempDir folder;
  const std::string log = companion_support::playMatch(folder, 1, companion_support::kFireShortname,
                                                       companion_support::kFireShortname);
  ASSERT_FALSE(log.empty());
  const ProgramRun view = runLab("view '" + log + "'");
  ASSERT_EQ(view.status, 0);
  EXPECT_NE(view.out.find(companion_support::kFireSkillName), std::string::npos);
  EXPECT_EQ(view.out, iconvText("CP932", log));
  const std::string shiftJis = iconvText("SHIFT_JIS", log);
  EXPECT_EQ(shiftJis.find(companion_support::kFireSkillName), std::string::npos);
  EXPECT_NE(shiftJis.find("波〜線‖平行¬否定"), std::string::npos);
}

// seed prints each seed that fits, says plainly that a log without panels
// fits every seed, and refuses a file that is no log. The reference log's
// time is set to its seed, as the program's clock read when it started, so
// the day around it holds the seed.
TEST_F(BattleLab, SeedPrintsTheSeedsThatFitAsUsersRunIt) {
  TempDir folder;
  const std::string reference = folder.file("reference.txt");
  writeFile(reference, readFile(golden("match-1")));
  const std::string recorded =
      readFile(std::string(TEST_FIXTURES_DIR) + "/golden/match-1/seed").substr(0, 10);
  const utimbuf times{std::stol(recorded), std::stol(recorded)};
  ASSERT_EQ(utime(reference.c_str(), &times), 0);
  TempDir match;
  const std::string noPanels = companion_support::playMatch(
      match, 0, companion_support::kFireShortname, companion_support::kFireShortname);
  ASSERT_FALSE(noPanels.empty());
  const std::string notALog = folder.file("Skills.xml");
  writeFile(notALog, companion_support::kCatalogue);
  struct Case {
    std::string log;
    int status;
    std::string out;
    std::string errStart;
  };
  const Case cases[] = {
      {reference, 0, "seed " + recorded + "\n", ""},
      {noPanels, 0, noPanels + " shows no panels: every seed fits\n", ""},
      {notALog, 1, "", notALog + ": line 1: not a battle log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    const ProgramRun run = runLab("seed '" + c.log + "'");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
    EXPECT_EQ(run.err.empty(), c.errStart.empty()) << run.err;
  }
}

TEST_F(BattleLab, WritesAPageWholeOrLeavesTheLastOne) {
  TempDir folder;
  const std::string page = folder.file("page.html");
  writeFile(page, "the last good page");
  writeFile(folder.file("broken.txt"), readFile(golden("match-1")).substr(0, 3000));
  const ProgramRun failed =
      runLab("view '" + folder.file("broken.txt") + "' --html '" + page + "'");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(readFile(page), "the last good page");

  const ProgramRun written = runLab("view '" + golden("match-1") + "' --html '" + page + "'");
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(readFile(page).substr(0, 15), "<!DOCTYPE html>");
  const ProgramRun report = runLab("report '" + std::string(COMPANION_FIXTURES_DIR) +
                                   "/tournament.json' --html '" + folder.file("t.html") + "'");
  EXPECT_EQ(report.status, 0);
  // No temporary file is left behind.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 3u);
}

TEST_F(BattleLab, RefusesEveryFaultyUseWithOneLine) {
  TempDir folder;
  writeFile(folder.file("empty.json"), "");
  const std::string fixture = std::string(COMPANION_FIXTURES_DIR) + "/tournament.json";
  struct Case {
    std::string arguments;
    std::string message;  // the start of the one line on standard error
  };
  const Case cases[] = {
      {"",
       "battle-lab: no subcommand given (the subcommands: replay, tournament, merge, seed, check, "
       "view, report, ablate, compare, sweep, order, balance; --help tells more)"},
      {"fly",
       "battle-lab: 'fly' is no subcommand (the subcommands: replay, tournament, merge, seed, "
       "check, view, report, ablate, compare, sweep, order, balance)"},
      {"view /nonexistent/log.txt", "/nonexistent/log.txt: cannot open the file"},
      {"view '" + fixture + "'", fixture + ": line 1: not a battle log: expected a status block"},
      {"view '" + golden("match-1") + "' --turn 14",
       golden("match-1") + ": the log has no turn 14 (it has turns 1 to 13)"},
      {"view '" + golden("match-1") + "' --turn 0",
       golden("match-1") + ": the log has no turn 0 (it has turns 1 to 13)"},
      {"view '" + golden("match-1") + "' --turn x", "battle-lab: --turn: 'x' is no turn number"},
      {"view '" + golden("match-1") + "' --turn 99999999999999999999",
       "battle-lab: --turn: '99999999999999999999' is no turn number"},
      {"replay --seed 4294967296", "battle-lab: --seed: '4294967296' is no seed"},
      {"seed '" + golden("match-1") + "' --jobs 1025",
       "battle-lab: --jobs: '1025' is no thread count (a whole number from 1 to 1024)"},
      {"view '" + golden("match-1") + "' --html /nonexistent/page.html",
       "--html /nonexistent/page.html: cannot be written: its folder /nonexistent: No such file "
       "or directory"},
      {"report '" + fixture + "'", "battle-lab: --html is required"},
      {"report '" + folder.file("empty.json") + "' --html '" + folder.file("t.html") + "'",
       folder.file("empty.json") + ": line 1: not valid JSON: "},
      {"report /nonexistent.json --html '" + folder.file("t.html") + "'",
       "/nonexistent.json: cannot open the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = runLab(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << run.err;
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("t.html")));
}

// Numbers are decimal however they are written: 010 is ten, 09 nine.
TEST_F(BattleLab, NumbersAreReadAsDecimal) {
  TempDir folder;
  test_support::placeExamples(folder);
  const ProgramRun tournament =
      runLab("tournament --seed 010 --matches 09 --shard 010/010 --jobs 02", folder.path());
  EXPECT_EQ(tournament.status, 0) << tournament.err;
  EXPECT_EQ(tournament.out.rfind("seed 10, 9 matches per pair, 0 played, shard 10/10\n", 0), 0u)
      << tournament.out;

  ASSERT_EQ(runLab("replay --seed 010 --pair 02,01 --out zeros.txt", folder.path()).status, 0);
  ASSERT_EQ(runLab("replay --seed 10 --pair 2,1 --out plain.txt", folder.path()).status, 0);
  EXPECT_EQ(readFile(folder.file("zeros.txt")), readFile(folder.file("plain.txt")));

  const ProgramRun turn = runLab("view '" + golden("match-1") + "' --turn 011");
  EXPECT_EQ(turn.status, 0) << turn.err;
  EXPECT_EQ(turn.out, turnText(readMatchLog(golden("match-1")), 11));
}

// In an address space with room for only some of the threads' stacks, the
// tournament and the seed search say the same: --jobs, and how many of the
// threads started. The log's time is far from its seed, so the seed search
// starts threads for the whole range.
TEST_F(BattleLab, ThreadsThatCannotStartAreNamedWithJobs) {
  if (companion_support::kAddressSpaceIsShadowed) GTEST_SKIP() << "sanitizer build";
  TempDir folder;
  test_support::placeExamples(folder);
  ASSERT_EQ(runLab("replay --seed 5 --out log.txt", folder.path()).status, 0);
  const std::string lab = std::string("'") + BATTLE_LAB_PROGRAM + "' ";
  for (const char* arguments : {"tournament --seed 1 --matches 10000 --jobs 1024 --quiet",
                                "seed log.txt --jobs 1024 --quiet"}) {
    SCOPED_TRACE(arguments);
    int status = -1;
    const std::string err = capture(
        "cd '" + folder.path().string() + "' && ulimit -v 1048576 && " + lab + arguments + " 2>&1",
        status);
    EXPECT_EQ(status, 1);
    const std::string start = "--jobs: only ";
    const std::string end = " of 1024 threads could start: Resource temporarily unavailable\n";
    ASSERT_GT(err.size(), start.size() + end.size()) << err;
    EXPECT_EQ(err.substr(0, start.size()), start) << err;
    EXPECT_EQ(err.substr(err.size() - end.size()), end) << err;
    const std::string started = err.substr(start.size(), err.size() - start.size() - end.size());
    ASSERT_EQ(started.find_first_not_of("0123456789"), std::string::npos) << err;
    EXPECT_LT(std::stoul(started), 1024u);
  }
}

TEST_F(BattleLab, HelpForEachSubcommand) {
  for (const char* command : {"--help", "view --help", "report --help"}) {
    SCOPED_TRACE(command);
    const ProgramRun run = runLab(command);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage"), std::string::npos);
  }
  EXPECT_NE(runLab("view --help").out.find("--turn"), std::string::npos);
}

}  // namespace
