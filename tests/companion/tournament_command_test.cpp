// battle-lab tournament and merge as users run them: the table and the JSON
// (digests of the files' bytes, read by report), shards written and merged
// into the bytes of the whole run, skill-battle's messages for bad input
// files, and one line with status 1 for every faulty use.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "companion/tournament/file_digest.h"
#include "companion/tournament/tournament_reader.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using companion_support::capture;
using companion_support::ProgramRun;
using companion_support::runLab;
using test_support::placeExamples;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// One folder carries the data through the whole chain: the tournament writes t.json there,
// readTournament parses it for the field checks, and report must then accept the same file. The
// relative names in the commands resolve against the folder passed to runLab.
TEST(TournamentCommand, PrintsTheTableAndWritesJsonThatReportReads) {
  TempDir folder;
  placeExamples(folder);
  const ProgramRun run =
      runLab("tournament --seed 7 --matches 25 --jobs 3 --json t.json", folder.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");  // standard error is no terminal: no progress
  // The example roster has 4 entries and each ordered pair plays, so 4 * 3 = 12 pairs of 25
  // matches make 300. An rfind from position 0 can match only at the start, so this is a prefix
  // test.
  EXPECT_EQ(run.out.rfind("seed 7, 25 matches per pair, 300 played\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("火炎剣士レン\n"), std::string::npos);
  EXPECT_NE(run.out.find("win rate of the row against the column"), std::string::npos);

  const Tournament t = readTournament(folder.file("t.json"));
  EXPECT_EQ(t.seed, 7u);
  EXPECT_EQ(t.matches, 25u);
  EXPECT_EQ(t.catalogueSha256, sha256Hex(readFile(folder.file("Skills.xml"))));
  EXPECT_EQ(t.rosterSha256, sha256Hex(readFile(folder.file("chara.txt"))));
  int status = -1;
  // sha256sum serves as a second opinion, independent of sha256Hex. Cutting to 64 characters keeps
  // the hex digest and drops the file name, and the lines come in argument order: catalogue, then
  // roster.
  const std::string sums = capture(
      "cd '" + folder.path().string() + "' && sha256sum Skills.xml chara.txt | cut -c1-64", status);
  EXPECT_EQ(sums, t.catalogueSha256 + "\n" + t.rosterSha256 + "\n");

  const ProgramRun report = runLab("report t.json --html t.html", folder.path());
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_TRUE(std::filesystem::exists(folder.file("t.html")));
}

// The digests are of the bytes the tournament played. A file that comes
// through a pipe (a link to standard input) can be read only once: a
// second reading for the digest would find it empty.
TEST(TournamentCommand, DigestsTheBytesItPlayed) {
  // One input is piped per round, in a fresh folder, because the program has a single standard
  // input and the other file must stay an ordinary one.
  for (const char* piped : {"Skills.xml", "chara.txt"}) {
    SCOPED_TRACE(piped);
    TempDir folder;
    placeExamples(folder);
    // The expected bytes are read before the rename, since afterwards this name leads to standard
    // input.
    const std::string bytes = readFile(folder.file(piped));
    std::filesystem::rename(folder.file(piped), folder.file("piped"));
    std::filesystem::create_symlink("/dev/stdin", folder.file(piped));
    int status = -1;
    // The shell's pipe feeds the linked file. A pipeline's status is that of its last command, so
    // status is the lab's and not cat's.
    capture("cd '" + folder.path().string() + "' && cat piped | '" + BATTLE_LAB_PROGRAM +
                "' tournament --seed 3 --matches 2 --json t.json",
            status);
    ASSERT_EQ(status, 0);
    const Tournament t = readTournament(folder.file("t.json"));
    // The conversion to std::string makes this a comparison of text; two const char pointers would
    // be compared by address.
    EXPECT_EQ(std::string(piped) == "Skills.xml" ? t.catalogueSha256 : t.rosterSha256,
              sha256Hex(bytes));
  }
}

TEST(TournamentCommand, WithoutASeedTakesTheClockAndSaysWhich) {
  TempDir folder;
  placeExamples(folder);
  const ProgramRun run = runLab("tournament --matches 2 --quiet", folder.path());
  EXPECT_EQ(run.status, 0) << run.err;
  // This must hold before the seed is cut out: substr throws when the output is shorter than its
  // start offset of 5.
  ASSERT_EQ(run.out.rfind("seed ", 0), 0u);
  const std::string seed = run.out.substr(5, run.out.find('\n') - 5);
  // The seed stands alone on the first line and again in the heading on the second. "seed " is 5
  // characters and the newline 1, so the heading starts at seed.size() + 6: for seed 123 that is
  // offset 9.
  EXPECT_EQ(run.out.find("seed " + seed + ", 2 matches per pair"), seed.size() + 6) << run.out;
}

// On a terminal (script gives the run one) standard error shows done/total,
// the rate and the time left, ending with the total; --quiet silences it.
TEST(TournamentCommand, ShowsProgressOnATerminalOnly) {
  TempDir folder;
  placeExamples(folder);
  const std::string lab =
      std::string("'") + BATTLE_LAB_PROGRAM + "' tournament --seed 3 --matches 30";
  // Only standard output is discarded inside the terminal, so what capture returns is the standard
  // error written there. The option e makes script pass on the program's exit status, and the last
  // /dev/null takes the typescript.
  const std::string onTerminal = "script -qec \"" + lab + " >/dev/null\" /dev/null";
  int status = -1;
  const std::string shown = capture("cd '" + folder.path().string() + "' && " + onTerminal, status);
  EXPECT_EQ(status, 0);
  // The 12 ordered pairs of the four entries play 30 matches each, which gives 360.
  EXPECT_NE(shown.find("360/360 matches, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" s left"), std::string::npos) << shown;
  const std::string quiet = capture("cd '" + folder.path().string() + "' && script -qec \"" + lab +
                                        " --quiet >/dev/null\" /dev/null",
                                    status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(quiet, "");
}

TEST(TournamentCommand, ShardsMergeIntoTheBytesOfTheWholeRun) {
  TempDir folder;
  placeExamples(folder);
  // Match n of a pair plays seed + n modulo 2^32, so this seed makes the run cross the wrap: match
  // 5 has seed 4294967295 and match 6 has seed 0. Leaving out entry 3 also checks that roster
  // numbers survive the merge when they are not consecutive.
  const std::string common = "tournament --seed 4294967290 --matches 20 --entries 1,2,4 ";
  ASSERT_EQ(runLab(common + "--json whole.json", folder.path()).status, 0);
  for (const char* k : {"1", "2", "3"}) {
    // The shards use two threads while the whole run names no thread count, so the byte comparison
    // below also demands that the number of threads leaves no trace in the results.
    const ProgramRun shard =
        runLab(common + "--shard " + k + "/3 --json shard" + k + ".json --jobs 2", folder.path());
    ASSERT_EQ(shard.status, 0) << shard.err;
    EXPECT_NE(shard.out.find(std::string(", shard ") + k + "/3"), std::string::npos);
  }
  // The shards are given out of order on purpose: the merged bytes must not depend on the order of
  // the arguments.
  const ProgramRun merged =
      runLab("merge shard3.json shard1.json shard2.json --json merged.json", folder.path());
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(readFile(folder.file("merged.json")), readFile(folder.file("whole.json")));
  // The table too is the whole run's.
  EXPECT_EQ(merged.out, runLab(common, folder.path()).out);
}

// The program's messages, with each file named by the path given (the
// folder first), and a roster that is not there said as such.
TEST(TournamentCommand, BadInputFilesGiveTheProgramsMessagesWithTheirPaths) {
  struct Case {
    const char* what;
    const char* catalogue;  // nullptr: no file
    const char* roster;
    const char* out;
    const char* errStart;
  };
  const std::string examples = EXAMPLES_DIR;
  const Case cases[] = {
      {"NoRoster", "<s><skill><shortname>ab</shortname></skill></s>", nullptr, "",
       "chara.txt: cannot open: No such file or directory"},
      {"NoCatalogue", nullptr, "2\n1 1 1 ab a\n1 1 1 ab b\n", "", "Skills.xml: cannot open: "},
      {"MalformedRoster", "<s><skill><shortname>ab</shortname></skill></s>", "x\n", "",
       "chara.txt: line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The program runs in a second, empty folder, so the inputs can be found only through --folder
    // and the messages must carry that path.
    TempDir folder, elsewhere;
    if (c.catalogue != nullptr) writeFile(folder.file("Skills.xml"), c.catalogue);
    if (c.roster != nullptr) writeFile(folder.file("chara.txt"), c.roster);
    const ProgramRun run =
        runLab("tournament --seed 1 --matches 1 --folder '" + folder.path().string() + "'",
               elsewhere.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.out);
    // errStart begins with a file name, so joining it to the folder gives the full path followed
    // by the start of the message.
    EXPECT_EQ(run.err.rfind(folder.file(c.errStart), 0), 0u) << run.err;
    // The first newline must be the last character, which means exactly one line. The prefix check
    // above covers empty output, where both sides here would equal npos.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
  }
}

TEST(TournamentCommand, FaultyUsesEndWithOneLine) {
  TempDir folder;
  placeExamples(folder);
  // The rows below share these files. a.json and b.json carry the numbers 1/2 and 2/2 of a full
  // set but different seeds, so merging them can fail only on the seed.
  ASSERT_EQ(
      runLab("tournament --seed 1 --matches 3 --shard 1/2 --json a.json", folder.path()).status, 0);
  ASSERT_EQ(
      runLab("tournament --seed 2 --matches 3 --shard 2/2 --json b.json", folder.path()).status, 0);
  ASSERT_EQ(runLab("tournament --seed 1 --matches 3 --json whole.json", folder.path()).status, 0);
  // A shard nested 70000 deep, and a shard whose first entry claims a win
  // its pairs do not have.
  std::string shard = readFile(folder.file("a.json"));
  std::string deep = shard;
  // The 5 characters replaced are the shard value with its quotes. The brackets balance and add no
  // newline, so the error is about depth and names the line of that field.
  deep.replace(deep.find("\"1/2\""), 5, std::string(70000, '[') + std::string(70000, ']'));
  writeFile(folder.file("deep.json"), deep);
  std::string claim = shard;
  const size_t wins = claim.find("\"wins\":") + 7;
  const size_t losses = claim.find("\"losses\":") + 9;
  // One loss becomes a win, so the entry's own sum still holds and only the comparison with its
  // pairs can expose the change. The first entry needs at least one loss, because 0 - 1 would wrap
  // in unsigned arithmetic. stoull stops at the first character that is no digit.
  claim.replace(losses, claim.find(',', losses) - losses,
                std::to_string(std::stoull(claim.substr(losses)) - 1));
  claim.replace(wins, claim.find(',', wins) - wins,
                std::to_string(std::stoull(claim.substr(wins)) + 1));
  writeFile(folder.file("claim.json"), claim);
  struct Case {
    const char* arguments;
    const char* errStart;
  };
  // The numeric rows sit just outside the limits: 4294967297 matches is one more than 2^32, while
  // seeds end at 4294967295 because 0 counts as one. Some rows are well formed and fail only
  // against the data, as entry 9 does with a roster of four.
  const Case cases[] = {
      {"tournament --shard 0/3",
       "battle-lab: --shard: '0/3' is not K/N with 1 <= K <= N <= 1000000"},
      {"tournament --shard 4/3", "battle-lab: --shard: '4/3' is not K/N"},
      {"tournament --shard 1of3", "battle-lab: --shard: '1of3' is not K/N"},
      {"tournament --matches 0",
       "battle-lab: --matches: '0' is no match count (a whole number from 1 to 4294967296)"},
      {"tournament --matches 4294967297", "battle-lab: --matches: '4294967297' is no match count"},
      {"tournament --matches 1.5", "battle-lab: --matches: '1.5' is no match count"},
      {"tournament --jobs 0",
       "battle-lab: --jobs: '0' is no thread count (a whole number from 1 to 1024)"},
      {"tournament --jobs 1025", "battle-lab: --jobs: '1025' is no thread count"},
      {"tournament --jobs -1", "battle-lab: --jobs: '-1' is no thread count"},
      {"tournament --entries 1,9 --seed 1", "--entries: entry 9 is not in the roster (4 entries)"},
      {"tournament --entries 2 --seed 1", "--entries: a tournament needs at least two entries"},
      {"tournament --seed 4294967296",
       "battle-lab: --seed: '4294967296' is no seed (a whole number from 0 to 4294967295)"},
      {"tournament --seed -1", "battle-lab: --seed: '-1' is no seed"},
      {"tournament --entries 0 --seed 1",
       "battle-lab: --entries: '0' is no roster entry (entries are counted from 1)"},
      {"tournament --entries 1,2.5 --seed 1", "battle-lab: --entries: '2.5' is no roster entry"},
      {"tournament --entries 1,1 --seed 1", "--entries: entry 1 is chosen twice"},
      {"merge a.json", "shard 2/2 is missing (1 of 2 given)"},
      {"merge a.json a.json", "a.json: shard 1/2 is given twice (also a.json)"},
      {"merge a.json b.json", "b.json: a shard of another tournament than a.json (seed differ)"},
      {"merge whole.json", "whole.json: not a shard (it has no \"shard\" field)"},
      {"merge missing.json", "missing.json: cannot open the file"},
      {"merge deep.json b.json", "deep.json: line 7: arrays and objects nested more than 64 deep"},
      {"report deep.json --html deep.html",
       "deep.json: line 7: arrays and objects nested more than 64 deep"},
      {"merge claim.json", "claim.json: entries[0]: wins are not the sum of its pairs' wins"},
      {"report claim.json --html claim.html",
       "claim.json: entries[0]: wins are not the sum of its pairs' wins"},
      {"merge", "battle-lab: SHARDS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = runLab(c.arguments, folder.path());
    EXPECT_EQ(run.status, 1);
    // A refused command must leave standard output empty, so no part of a table may be printed
    // before the error is found.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

}  // namespace
