// The outputs of battle-lab's subcommands as users give them: one that is an
// input (by its name, a symbolic or a hard link) or that cannot be written
// is refused with one line before any work, an empty file name is an error,
// a device stays an output, and a write that fails at the end still leaves
// the tournament's table on standard output.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "companion_support.h"
#include "test_support.h"

namespace {

using companion_support::ProgramRun;
using companion_support::runLab;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// A folder with everything the subcommands read: the shipped Skills.xml and
// chara.txt, a log, two shards of one tournament and a page.
struct Workshop {
  Workshop() {
    test_support::placeExamples(folder);
    const std::string common = "tournament --seed 5 --matches 4 --quiet --shard ";
    EXPECT_EQ(runLab("replay --seed 5 --out log.txt", path()).status, 0);
    EXPECT_EQ(runLab(common + "1/2 --json s1.json", path()).status, 0);
    EXPECT_EQ(runLab(common + "2/2 --json s2.json", path()).status, 0);
    std::filesystem::create_directory(folder.file("adir"));
  }
  std::string path() const { return folder.path().string(); }
  TempDir folder;
};

// Each subcommand with an output, "@" standing for the output.
struct Command {
  const char* arguments;
  const char* option;
  std::vector<const char*> inputs;
};

const Command kCommands[] = {
    {"tournament --matches 2 --json @", "--json", {"Skills.xml", "chara.txt"}},
    {"replay --out @", "--out", {"Skills.xml", "chara.txt"}},
    {"view log.txt --html @", "--html", {"log.txt"}},
    {"report s1.json --html @", "--html", {"s1.json"}},
    {"merge s1.json s2.json --json @", "--json", {"s1.json", "s2.json"}},
};

std::string with(const char* arguments, const std::string& output) {
  std::string text = arguments;
  text.replace(text.find('@'), 1, output);
  return text;
}

void expectOneLine(const ProgramRun& run, const std::string& message) {
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, message + "\n");
}

// No --seed is given: a run that had started its work would have said the
// seed it took from the clock on standard output.
TEST(BattleLabOutputs, AnInputAsOutputIsRefusedBeforeAnyWork) {
  const Workshop shop;
  for (const Command& command : kCommands) {
    for (const char* input : command.inputs) {
      const std::string symbolic = std::string("symbolic-") + input;
      const std::string hard = std::string("hard-") + input;
      std::filesystem::create_symlink(input, shop.folder.file(symbolic));
      std::filesystem::create_hard_link(shop.folder.file(input), shop.folder.file(hard));
      const std::string before = readFile(shop.folder.file(input));
      for (const std::string& output : {std::string(input), "./" + symbolic, hard}) {
        SCOPED_TRACE(with(command.arguments, output));
        const ProgramRun run = runLab(with(command.arguments, output), shop.path());
        expectOneLine(run, std::string(command.option) + " " + output +
                               ": is the same file as the input " + input +
                               " (the output would replace it)");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(readFile(shop.folder.file(input)), before);
      }
      std::filesystem::remove(shop.folder.file(symbolic));
      std::filesystem::remove(shop.folder.file(hard));
    }
  }
}

// replay writes resultia.txt of its folder when no --out is given; that
// too is refused when it is an input.
TEST(BattleLabOutputs, TheLogOfTheFolderIsRefusedWhenItIsAnInput) {
  const Workshop shop;
  std::filesystem::create_symlink("chara.txt", shop.folder.file("resultia.txt"));
  const std::string roster = readFile(shop.folder.file("chara.txt"));
  TempDir elsewhere;
  const ProgramRun run = runLab("replay --folder '" + shop.path() + "'", elsewhere.path().string());
  expectOneLine(run, shop.path() + "/resultia.txt: is the same file as the input " + shop.path() +
                         "/chara.txt (the output would replace it)");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(readFile(shop.folder.file("chara.txt")), roster);
}

TEST(BattleLabOutputs, AnOutputThatCannotBeWrittenIsRefusedBeforeAnyWork) {
  const Workshop shop;
  struct Bad {
    const char* output;
    std::string why;
  };
  const Bad bads[] = {
      {"/no/such/folder/out", "its folder /no/such/folder: No such file or directory"},
      {"adir", "it is a folder"},
      {"log.txt/out", "Not a directory"},
  };
  for (const Command& command : kCommands) {
    for (const Bad& bad : bads) {
      SCOPED_TRACE(with(command.arguments, bad.output));
      const ProgramRun run = runLab(with(command.arguments, bad.output), shop.path());
      expectOneLine(
          run, std::string(command.option) + " " + bad.output + ": cannot be written: " + bad.why);
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(BattleLabOutputs, AReadOnlyFolderIsRefusedBeforeAnyWork) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere; run as another user to check";
  const Workshop shop;
  std::filesystem::permissions(shop.folder.file("adir"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.arguments);
    const ProgramRun run = runLab(with(command.arguments, "adir/out"), shop.path());
    expectOneLine(run, std::string(command.option) +
                           " adir/out: cannot be written: its folder adir: Permission denied");
    EXPECT_EQ(run.out, "");
  }
}

TEST(BattleLabOutputs, AnEmptyNameIsAnErrorNamingTheOption) {
  const Workshop shop;
  const std::string earlier = readFile(shop.folder.file("log.txt"));
  writeFile(shop.folder.file("resultia.txt"), earlier);
  struct Case {
    const char* arguments;
    const char* option;
  };
  const Case cases[] = {
      {"replay --seed 1 --out ''", "--out"},
      {"replay --seed 1 --folder ''", "--folder"},
      {"tournament --seed 1 --matches 1 --json ''", "--json"},
      {"tournament --seed 1 --matches 1 --folder ''", "--folder"},
      {"merge s1.json s2.json --json ''", "--json"},
      {"merge s1.json ''", "SHARDS"},
      {"view log.txt --html ''", "--html"},
      {"view ''", "LOG"},
      {"report s1.json --html ''", "--html"},
      {"report '' --html page.html", "TOURNAMENT"},
      {"seed ''", "LOG"},
      {"check --folder ''", "--folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = runLab(c.arguments, shop.path());
    expectOneLine(
        run, std::string("battle-lab: ") + c.option + ": an empty name names no file or folder");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile(shop.folder.file("resultia.txt")), earlier);
  }
  EXPECT_FALSE(std::filesystem::exists(shop.folder.file("page.html")));
}

// /dev/null and /dev/stdout are no input's file, and a device is written in
// place: what goes to /dev/stdout lands where standard output goes.
TEST(BattleLabOutputs, DevicesStayOutputs) {
  const Workshop shop;
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.arguments);
    const ProgramRun run = runLab(with(command.arguments, "/dev/null"), shop.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
  struct Page {
    const char* arguments;
    std::string start;
  };
  const Page pages[] = {
      {"view log.txt --html /dev/stdout", "<!DOCTYPE html>"},
      {"report s1.json --html /dev/stdout", "<!DOCTYPE html>"},
      {"replay --seed 5 --out /dev/stdout", readFile(shop.folder.file("log.txt"))},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.arguments);
    const ProgramRun run =
        runLab(std::string(page.arguments) + " >'" + shop.folder.file("shown") + "'", shop.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(shop.folder.file("shown")).substr(0, page.start.size()), page.start);
  }
}

// /dev/full takes the JSON past every check and fails the write itself.
TEST(BattleLabOutputs, AJsonThatFailsAtTheEndLeavesTheTableOnStandardOutput) {
  const Workshop shop;
  const char* const runs[] = {"tournament --seed 5 --matches 4 --quiet", "merge s1.json s2.json"};
  for (const char* arguments : runs) {
    SCOPED_TRACE(arguments);
    const ProgramRun plain = runLab(arguments, shop.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    const ProgramRun full = runLab(std::string(arguments) + " --json /dev/full", shop.path());
    expectOneLine(full,
                  "/dev/full: cannot write: write failed: No space left on device (the table is "
                  "on standard output)");
    EXPECT_EQ(full.out, plain.out);
  }
}

}  // namespace
