// battle-lab's command line as a newcomer meets it: --version and `help
// SUB`, help that shows options as they are typed, one spelling (and short
// form) of each option in every subcommand, a misspelt option answered
// with the nearest one, the folder as -f,--folder or as the positional
// argument, a folder that is not there said once by its path, and the
// version that wrote a tournament's JSON.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "companion/output/program_version.h"
#include "companion/tournament/tournament_reader.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using companion_support::ProgramRun;
using companion_support::runLab;
using test_support::placeExamples;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

const char* const kSubcommands[] = {"replay", "tournament", "merge", "seed",
                                    "check",  "view",       "report"};

void expectOneLine(const ProgramRun& run, const std::string& message) {
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, message + "\n");
}

TEST(CommandLine, VersionComesFromTheBuild) {
  const ProgramRun run = runLab("--version");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("battle-lab ") + kProgramVersion + "\n");
  EXPECT_TRUE(std::regex_match(kProgramVersion, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
}

TEST(CommandLine, HelpOfASubcommandIsItsOwnHelp) {
  for (const char* sub : kSubcommands) {
    SCOPED_TRACE(sub);
    const ProgramRun help = runLab(std::string("help ") + sub);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, runLab(std::string(sub) + " --help").out);
    EXPECT_EQ(help.out.find("Usage: battle-lab " + std::string(sub)), help.out.find('\n') + 1)
        << help.out;
  }
  EXPECT_EQ(runLab("help").out, runLab("--help").out);
  expectOneLine(runLab("help fly"),
                "battle-lab: 'fly' is no subcommand (the subcommands: replay, tournament, merge, "
                "seed, check, view, report, ablate, compare, sweep, order, balance)");
}

// Every option line, "  -j,--jobs J=usable CPUs  threads ...", as the
// names, the value and the default typed; none shows a check's name (TEXT,
// UINT, FILE:PATH, Excludes: ...).
TEST(CommandLine, HelpShowsOptionsAsTheyAreTyped) {
  constexpr size_t kLeftColumn = 30;
  const std::regex optionLine(
      "  (-[a-z],)?--[a-z-]+( [A-Z][A-Za-z/,.]*(=[A-Za-z0-9 .]+)?)?( \\(required\\))?");
  for (const char* sub : kSubcommands) {
    SCOPED_TRACE(sub);
    const std::string help = runLab(std::string(sub) + " --help").out;
    size_t start = 0;
    bool inOptions = false;
    while (start < help.size()) {
      const size_t end = help.find('\n', start);
      const std::string line = help.substr(start, end - start);
      start = end + 1;
      if (line == "Options:") inOptions = true;
      if (!inOptions || line.rfind("  -", 0) != 0) continue;
      // The names stand in a column of kLeftColumn characters, padded.
      ASSERT_GT(line.size(), kLeftColumn) << line;
      EXPECT_EQ(line[kLeftColumn - 1], ' ') << line;
      std::string left = line.substr(0, kLeftColumn);
      left.erase(left.find_last_not_of(' ') + 1);
      EXPECT_TRUE(std::regex_match(left, optionLine)) << line;
    }
  }
}

// Each long option means the same in every subcommand that has it: the
// same short form, or none anywhere.
TEST(CommandLine, AnOptionHasOneSpellingInEverySubcommand) {
  const std::regex names("^  (-([a-z]),)?--([a-z-]+)");
  const std::regex lines("\n  [^\n]*");
  std::map<std::string, std::string> shortOf;
  for (const char* sub : kSubcommands) {
    const std::string help = runLab(std::string(sub) + " --help").out;
    for (std::sregex_iterator it(help.begin(), help.end(), lines), end; it != end; ++it) {
      const std::string line = it->str().substr(1);
      std::smatch match;
      if (!std::regex_search(line, match, names)) continue;
      const std::string shortForm = match[2].str();
      const auto [known, added] = shortOf.emplace(match[3].str(), shortForm);
      EXPECT_EQ(known->second, shortForm) << sub << ": --" << match[3].str();
    }
  }
  EXPECT_EQ(shortOf["folder"], "f");
  EXPECT_EQ(shortOf["jobs"], "j");
  EXPECT_EQ(shortOf["quiet"], "q");
}

TEST(CommandLine, AMisspeltOptionGetsTheNearestOne) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"tournament --jbos 3",
       "battle-lab tournament: --jbos is no option of tournament; did you mean --jobs? "
       "(battle-lab tournament --help lists the options)"},
      {"tournament --seed=1 --matchs=3",
       "battle-lab tournament: --matchs is no option of tournament; did you mean --matches? "
       "(battle-lab tournament --help lists the options)"},
      {"check --strikt",
       "battle-lab check: --strikt is no option of check; did you mean --strict? (battle-lab "
       "check --help lists the options)"},
      {"view --colour red",
       "battle-lab view: --colour is no option of view (battle-lab view --help lists the "
       "options)"},
      {"report t.json",
       "battle-lab: --html is required (battle-lab report --help lists the options)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    expectOneLine(runLab(c.arguments), c.message);
  }
}

TEST(CommandLine, TheFolderIsAnOptionOrThePositional) {
  TempDir folder, elsewhere;
  placeExamples(folder);
  const std::string dir = "'" + folder.path().string() + "'";
  for (const char* command : {"check", "tournament --seed 3 --matches 2", "replay --seed 3"}) {
    SCOPED_TRACE(command);
    const ProgramRun positional = runLab(std::string(command) + " " + dir, elsewhere.path());
    const ProgramRun named = runLab(std::string(command) + " -f " + dir, elsewhere.path());
    EXPECT_EQ(positional.status, 0) << positional.err;
    EXPECT_EQ(positional.out, named.out);
    expectOneLine(runLab(std::string(command) + " " + dir + " --folder " + dir, elsewhere.path()),
                  std::string("battle-lab: --folder excludes DIR (battle-lab ") +
                      std::string(command).substr(0, std::string(command).find(' ')) +
                      " --help lists the options)");
  }
}

TEST(CommandLine, AFolderThatIsNotThereIsNamedOnce) {
  TempDir folder;
  writeFile(folder.file("file"), "");
  for (const char* command : {"check", "tournament --seed 3", "replay --seed 3"}) {
    SCOPED_TRACE(command);
    expectOneLine(runLab(std::string(command) + " --folder /nonexistent/runs"),
                  "/nonexistent/runs: cannot open the folder: No such file or directory");
    expectOneLine(runLab(std::string(command) + " " + folder.file("file")),
                  folder.file("file") + ": is no folder");
  }
}

// The JSON says which version wrote it; a file without the member, as
// earlier versions wrote, reads the same, and one whose member is no
// string is refused by name.
TEST(CommandLine, TheJsonRecordsTheVersionThatWroteIt) {
  TempDir folder;
  placeExamples(folder);
  ASSERT_EQ(runLab("tournament --seed 3 --matches 2 --json t.json", folder.path()).status, 0);
  std::string json = readFile(folder.file("t.json"));
  const std::string member =
      std::string("  \"battle_lab_version\": \"") + kProgramVersion + "\",\n";
  ASSERT_EQ(json.find(member), 2u) << json;
  const Tournament withVersion = readTournament(folder.file("t.json"));
  std::string without = json;
  without.erase(2, member.size());
  EXPECT_EQ(parseTournament(without, "old.json"), withVersion);
  std::string wrong = json;
  wrong.replace(2, member.size(), "  \"battle_lab_version\": 1,\n");
  EXPECT_THROW(
      {
        try {
          parseTournament(wrong, "t.json");
        } catch (const TournamentError& e) {
          EXPECT_STREQ(e.what(), "t.json: battle_lab_version: is not a string");
          throw;
        }
      },
      TournamentError);
}

}  // namespace
