// battle-lab replay against the real skill-battle, run with its clock fixed
// by a preloaded time(): the same log, standard output, standard error and
// exit status on the reference matches, on the bad-input table and on the
// shipped and benchmark files; with --pair, the match skill-battle plays on a
// roster of just those two entries.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/bad_inputs.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// Lies in the folder before a run, so that a log left alone, one overwritten and one removed can
// be told apart afterwards.
constexpr const char* kEarlierLog = "an earlier log\r\n";
// Keeps a missing log distinct from an empty one, which reads as an empty string.
constexpr const char* kNoFile = "(no file)";

struct RunOutput {
  int status = -1;
  std::string out;
  std::string err;
  std::string log;  // the log at logPath after the run, or kNoFile
};

// Runs a shell command line in folder with the clock fixed at clock; the
// sanitizer runtime is told not to mind the preloaded library before it.
RunOutput runWithClock(const std::string& folder, const std::string& commandLine, uint32_t clock,
                       const std::string& logPath, const TempDir& scratch) {
  // The redirections are opened after the cd, so the scratch paths must be absolute. The
  // ASAN_OPTIONS expansion keeps options already set and adds the colon only if there are some:
  // a=1 becomes a=1:verify_asan_link_order=0. Standard input is empty, so a program that reads it
  // gets the end of file instead of waiting.
  const std::string command = "cd '" + folder + "' && BATTLE_FIXED_CLOCK=" + std::to_string(clock) +
                              " LD_PRELOAD='" FIXED_CLOCK_LIBRARY
                              "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                              "verify_asan_link_order=0\" " +
                              commandLine + " >'" + scratch.file("out") + "' 2>'" +
                              scratch.file("err") + "' </dev/null";
  const int raw = std::system(command.c_str());
  RunOutput run;
  // std::system returns a wait status, not an exit code, so it has to be unpacked; -1 means that
  // the shell itself did not exit normally.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // The next run with the same scratch folder overwrites both files, so they are read into the
  // result now, and runs sharing a scratch folder must follow one another.
  run.out = readFile(scratch.file("out"));
  run.err = readFile(scratch.file("err"));
  run.log = std::filesystem::exists(logPath) ? readFile(logPath) : kNoFile;
  return run;
}

void expectSameRun(const RunOutput& replay, const RunOutput& program) {
  EXPECT_EQ(replay.status, program.status);
  EXPECT_EQ(replay.out, program.out);
  EXPECT_EQ(replay.err, program.err);
  // Compared as a plain truth value, so that a failure prints the two sizes instead of two whole
  // logs.
  EXPECT_TRUE(replay.log == program.log)
      << "the logs differ (" << replay.log.size() << " and " << program.log.size() << " bytes)";
}

// Copies of one folder's inputs, each with the same earlier log, one per way
// of running it.
struct Inputs {
  // The folders are declared below but already exist when this body runs, as members are
  // constructed first. scratch is left out on purpose: it gets neither inputs nor an earlier log.
  explicit Inputs(const std::function<void(const TempDir&)>& place) {
    for (const TempDir* folder : {&program, &replay, &elsewhere, &clock}) {
      place(*folder);
      writeFile(folder->file("resultia.txt"), kEarlierLog);
    }
  }
  TempDir program, replay, elsewhere, clock, scratch;
};

// skill-battle in its folder; then battle-lab replay with --seed in its
// folder, with --folder from elsewhere, and without --seed (which adds its
// seed line to standard output).
void expectReplayEqualsProgram(const std::function<void(const TempDir&)>& place, uint32_t seed) {
  Inputs in(place);
  const std::string lab = "'" BATTLE_LAB_PROGRAM "' replay";
  // This run sets what the three replays are held to. Each run has a folder of its own, because a
  // log written by one would change what the next one starts from.
  const RunOutput program = runWithClock(in.program.path(), "'" BATTLE_PROGRAM "'", seed,
                                         in.program.file("resultia.txt"), in.scratch);
  {
    SCOPED_TRACE("replay --seed");
    // The clock is 0 while the seed goes in by option, so a replay that took its seed from the
    // clock would show up for every seed but 0.
    expectSameRun(runWithClock(in.replay.path(), lab + " --seed " + std::to_string(seed), 0,
                               in.replay.file("resultia.txt"), in.scratch),
                  program);
  }
  {
    SCOPED_TRACE("replay --folder");
    // Started in scratch, which holds no inputs, so the replay can only match if it reads from the
    // folder it is given; the log is looked for there too.
    expectSameRun(runWithClock(in.scratch.path(),
                               lab + " --seed " + std::to_string(seed) + " --folder '" +
                                   in.elsewhere.path().string() + "'",
                               0, in.elsewhere.file("resultia.txt"), in.scratch),
                  program);
  }
  {
    SCOPED_TRACE("replay on the clock");
    RunOutput expected = program;
    // Only standard output may differ: for seed 12345 it starts with the line "seed 12345". The
    // line is expected whatever the program's exit status, as the bad-input table comes through
    // here too.
    expected.out = "seed " + std::to_string(seed) + "\n" + expected.out;
    expectSameRun(
        runWithClock(in.clock.path(), lab, seed, in.clock.file("resultia.txt"), in.scratch),
        expected);
  }
}

std::function<void(const TempDir&)> copyOf(const std::string& catalogue,
                                           const std::string& roster) {
  // The paths are captured by value, because callers pass temporary strings and the function is
  // called later, once for each input folder.
  return [catalogue, roster](const TempDir& folder) {
    writeFile(folder.file("Skills.xml"), readFile(catalogue));
    writeFile(folder.file("chara.txt"), readFile(roster));
  };
}

uint32_t goldenSeed(const std::string& match) {
  // std::stoul stops at the first character that is no digit, so a line end after the number does
  // no harm; a file without a number makes it throw.
  return static_cast<uint32_t>(
      std::stoul(readFile(std::string(TEST_FIXTURES_DIR) + "/golden/" + match + "/seed")));
}

TEST(Replay, EqualsTheProgramOnTheReferenceMatches) {
  // Every entry of the golden folder is taken as a match, so each must hold Skills.xml, chara.txt
  // and seed; a new match needs no change here.
  for (const auto& match :
       std::filesystem::directory_iterator(std::string(TEST_FIXTURES_DIR) + "/golden")) {
    const std::string name = match.path().filename().string();
    SCOPED_TRACE(name);
    const std::string folder = match.path().string();
    expectReplayEqualsProgram(copyOf(folder + "/Skills.xml", folder + "/chara.txt"),
                              goldenSeed(name));
  }
}

TEST(Replay, EqualsTheProgramOnTheShippedAndBenchmarkFiles) {
  const std::string examples = EXAMPLES_DIR;
  const std::string bench = BENCH_FIXTURES_DIR;
  // The ends of the 32-bit range are included: 4294967295 would be -1 in a signed 32-bit integer.
  // Each seed costs eight runs, four for each of the two sets of files.
  for (const uint32_t seed : {0u, 1u, 1800000000u, 4294967295u}) {
    SCOPED_TRACE(seed);
    expectReplayEqualsProgram(copyOf(examples + "/Skills.xml", examples + "/chara.txt"), seed);
    expectReplayEqualsProgram(copyOf(bench + "/skills-100.xml", bench + "/chara-100.txt"), seed);
  }
}

class ReplayInputCaseTest : public ::testing::TestWithParam<bad_inputs::InputCase> {};

TEST_P(ReplayInputCaseTest, EqualsTheProgram) {
  const bad_inputs::InputCase& row = GetParam();
  expectReplayEqualsProgram(
      [&row](const TempDir& folder) {
        bad_inputs::placeInput(folder, "Skills.xml", row.catalogue);
        bad_inputs::placeInput(folder, "chara.txt", row.roster);
      },
      12345);
}

INSTANTIATE_TEST_SUITE_P(Replay, ReplayInputCaseTest, ::testing::ValuesIn(bad_inputs::kInputCases),
                         bad_inputs::rowName);

// The lines of the shipped roster: the count, then one entry a line.
std::vector<std::string> exampleRosterLines() {
  const std::string text = readFile(std::string(EXAMPLES_DIR) + "/chara.txt");
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // Each line keeps its line end, so lines can be joined again as they are. A last line without
    // one is taken to the end of the text, and a text that ends in a line end adds no empty line.
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start + 1));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(Replay, PairPlaysTheMatchOfARosterOfThoseTwoEntries) {
  const std::vector<std::string> lines = exampleRosterLines();
  // The count is at index 0, so entry n is lines[n]; the pairs below reach index 4.
  ASSERT_EQ(lines.size(), 5u);
  const std::string examples = EXAMPLES_DIR;
  const uint32_t seed = 777;
  // Reversed and non-adjacent pairs are among these, so a replay that put the two in roster order,
  // or took neighbours, would not match.
  for (const auto& [first, second] : {std::pair{2, 1}, {3, 4}, {1, 3}, {4, 2}}) {
    SCOPED_TRACE(std::to_string(first) + "," + std::to_string(second));
    TempDir two, whole, scratch;
    writeFile(two.file("Skills.xml"), readFile(examples + "/Skills.xml"));
    // The entries are written in the order of the pair. The first must bring its own line end,
    // which the pair 4,2 needs from the roster's last line.
    writeFile(two.file("chara.txt"), "2\r\n" + lines[first] + lines[second]);
    const RunOutput program =
        runWithClock(two.path(), "'" BATTLE_PROGRAM "'", seed, two.file("resultia.txt"), scratch);
    // Without this, two runs that failed alike would pass as the same match.
    ASSERT_EQ(program.status, 0) << program.err;

    writeFile(whole.file("Skills.xml"), readFile(examples + "/Skills.xml"));
    writeFile(whole.file("chara.txt"), readFile(examples + "/chara.txt"));
    const RunOutput replay = runWithClock(whole.path(),
                                          "'" BATTLE_LAB_PROGRAM "' replay --seed " +
                                              std::to_string(seed) + " --out pair.txt --pair " +
                                              std::to_string(first) + "," + std::to_string(second),
                                          0, whole.file("pair.txt"), scratch);
    expectSameRun(replay, program);
    // No earlier log was placed here, so a file of this name could only come from a replay that
    // ignored --out.
    EXPECT_FALSE(std::filesystem::exists(whole.file("resultia.txt")));
  }
}

TEST(Replay, RefusesAPairBeyondTheRosterBeforeAnyLog) {
  TempDir folder, scratch;
  test_support::placeExamples(folder);
  writeFile(folder.file("resultia.txt"), kEarlierLog);
  struct Case {
    const char* pair;
    const char* err;
  };
  // Each err is only the start of the expected message. The rows cover either member beyond the
  // four entries, an entry 0, and too few or too many numbers.
  const Case cases[] = {
      {"1,5", "chara.txt: no entry 5: the roster has 4\n"},
      {"9,2", "chara.txt: no entry 9: the roster has 4\n"},
      {"0,2", "battle-lab: --pair: '0' is no roster entry (entries are counted from 1)\n"},
      {"1", "battle-lab: --pair"},
      {"1,2,3", "battle-lab: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    const RunOutput run = runWithClock(
        folder.path(), "'" BATTLE_LAB_PROGRAM "' replay --seed 1 --pair " + std::string(c.pair), 0,
        folder.file("resultia.txt"), scratch);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // rfind from position 0 can match only at the very start, which makes this a test of the
    // prefix.
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    // The cases share one folder, so this also keeps the earlier log in place for the next case.
    EXPECT_EQ(run.log, kEarlierLog);
  }
}

}  // namespace
