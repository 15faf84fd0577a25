// Replays every seed input and every saved finding of the fuzz targets
// (fuzz/corpus/<target>/ and fuzz/regressions/<target>/) with the checks the
// targets make, so that a fault found once stays fixed in the normal suite,
// and more visibly so in the sanitizer build.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "../../fuzz/companion_invariants.h"
#include "../../fuzz/match_input.h"
#include "../../fuzz/reader_invariants.h"
#include "battle/match.h"
#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_reader.h"
#include "combatants/roster.h"
#include "robustness/robustness_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using robustness::filesIn;
using robustness::fuzzFolder;

std::vector<fs::path> inputsOf(const std::string& target) {
  std::vector<fs::path> inputs = filesIn(fuzzFolder() / "corpus" / target);
  for (const fs::path& file : filesIn(fuzzFolder() / "regressions" / target))
    inputs.push_back(file);
  return inputs;
}

TEST(FuzzReplay, InputsArePresent) {
  EXPECT_GE(inputsOf("catalogue").size(), 10u);
  EXPECT_GE(inputsOf("roster").size(), 10u);
  EXPECT_GE(inputsOf("match").size(), 5u);
  EXPECT_GE(inputsOf("log").size(), 5u);
  EXPECT_GE(inputsOf("tournament").size(), 2u);
  EXPECT_GE(inputsOf("figures").size(), 4u);
}

TEST(FuzzReplay, Catalogue) {
  for (const fs::path& file : inputsOf("catalogue")) {
    SCOPED_TRACE(file.string());
    const std::string bytes = test_support::readFile(file.string());
    auto catalogue = std::make_unique<Catalogue>();
    setSkillDefaults(*catalogue);
    std::string error;
    const bool loaded =
        loadSkillsFromMemory(bytes.data(), bytes.size(), "Skills.xml", *catalogue, error);
    if (loaded) {
      EXPECT_EQ(reader_invariants::catalogueFault(*catalogue), "");
      compileCosts(*catalogue);
    } else {
      EXPECT_EQ(error.rfind("Skills.xml: ", 0), 0u) << error;
      EXPECT_GT(error.size(), std::string("Skills.xml: ").size());
    }
    EXPECT_EQ(reader_invariants::checkingReadFault(bytes.data(), bytes.size(), loaded, error), "");
  }
}

TEST(FuzzReplay, Roster) {
  for (const fs::path& file : inputsOf("roster")) {
    SCOPED_TRACE(file.string());
    const std::string bytes = test_support::readFile(file.string());
    Roster roster;
    std::string error;
    const RosterStatus status = parseRoster(bytes.data(), bytes.size(), "chara.txt", roster, error);
    ASSERT_NE(status, RosterStatus::NotFound);
    if (status == RosterStatus::Loaded) {
      EXPECT_EQ(reader_invariants::rosterFault(roster), "");
    } else {
      EXPECT_TRUE(roster.empty());
      EXPECT_EQ(error.rfind("chara.txt", 0), 0u) << error;
    }
    EXPECT_EQ(reader_invariants::checkingRosterFault(bytes.data(), bytes.size(), status, roster),
              "");
  }
}

// As the match target plays them: both files read from memory, one match
// with the target's seed into a memory log.
TEST(FuzzReplay, Match) {
  // The end line without its line ends, which the log writes as CR LF.
  std::string endLine = jp::kEndLine.sjis;
  endLine.erase(endLine.find_last_not_of('\n') + 1);
  for (const fs::path& file : inputsOf("match")) {
    SCOPED_TRACE(file.string());
    const std::string bytes = test_support::readFile(file.string());
    const match_input::Parts parts = match_input::split(bytes);
    auto catalogue = std::make_unique<Catalogue>();
    setSkillDefaults(*catalogue);
    std::string error;
    if (!loadSkillsFromMemory(parts.catalogue.data(), parts.catalogue.size(), "Skills.xml",
                              *catalogue, error)) {
      EXPECT_EQ(error.rfind("Skills.xml: ", 0), 0u) << error;
      continue;
    }
    compileCosts(*catalogue);
    Roster roster;
    if (parseRoster(parts.roster.data(), parts.roster.size(), "chara.txt", roster, error) !=
        RosterStatus::Loaded) {
      continue;
    }
    BattleLog log;
    openMemoryLog(log);
    const MatchResult result = playMatch(*catalogue, roster[0], roster[1], 12345, log);
    ASSERT_TRUE(closeBattleLog(log));
    // A played match is logged to its end: the end line, then two status blocks.
    EXPECT_NE(log.memory.find(endLine), std::string::npos);
    EXPECT_GE(result.lastTurn, 1);
    EXPECT_LE(result.lastTurn, kTurns);
  }
}

// battle-lab's readers: each input refused with its one message or drawn.
TEST(FuzzReplay, LogTournamentAndFigures) {
  for (const fs::path& file : inputsOf("log")) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(companion_invariants::logReadingFault(test_support::readFile(file.string())), "");
  }
  for (const fs::path& file : inputsOf("tournament")) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(companion_invariants::tournamentReadingFault(test_support::readFile(file.string())),
              "");
  }
  for (const fs::path& file : inputsOf("figures")) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(companion_invariants::figuresReadingFault(test_support::readFile(file.string())), "");
  }
}

}  // namespace
