// Names reach a tournament's JSON as the roster and the catalogue spell
// them: the Shift_JIS rows 0xFA to 0xFC, whose trail bytes lie in the ASCII
// range, among them. A decoder that took such a trail byte for a character
// of its own would split the name.

#include <gtest/gtest.h>

#include <string>

#include "battle/run_battle.h"
#include "companion/tournament/tournament_play.h"
#include "companion/tournament/tournament_reader.h"
#include "companion/tournament/tournament_writer.h"
#include "test_support.h"

namespace {

using test_support::TempDir;
using test_support::writeFile;

// ⅰ is FA 40, Ⅹ FA 53, 纊 FA 5C and 黑 FC 4B in Shift_JIS; 纊's trail byte
// is a backslash, 黑's a capital K.
constexpr const char* kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<skills>
  <skill><shortname>ⅰ</shortname><name>纊の黑Ⅹ</name><damage>5</damage></skill>
</skills>
)";

// Two entries whose names hold the same characters as bytes, and whose
// lists hold the skill by its shortname (FA 40).
constexpr const char* kRoster =
    "2\n"
    "100 1 1 \xFA\x40 \xFA\x5C\xFC\x4B\n"
    "100 1 1 \xFA\x40 \xFA\x53x\xFA\x40\n";

TEST(TournamentNames, LastRowsOfShiftJisComeBackAsWritten) {
  TempDir folder;
  writeFile(folder.file(kCatalogueFile), kCatalogue);
  writeFile(folder.file(kRosterFile), kRoster);
  RunFiles files;
  ASSERT_TRUE(loadRunFiles(folder.path().string(), files));

  TournamentPlan plan;
  plan.seed = 7;
  plan.matches = 4;
  Tournament played = playTournament(*files.catalogue, files.roster, plan);
  played.catalogueSha256 = std::string(64, 'a');
  played.rosterSha256 = std::string(64, 'b');
  const Tournament t = parseTournament(tournamentJson(played), "t.json");

  ASSERT_EQ(t.entries.size(), 2u);
  EXPECT_EQ(t.entries[0].name, "纊黑");
  EXPECT_EQ(t.entries[1].name, "Ⅹxⅰ");
  ASSERT_EQ(t.skills.size(), 1u);
  EXPECT_EQ(t.skills[0].shortname, "ⅰ");
  EXPECT_EQ(t.skills[0].name, "纊の黑Ⅹ");
  // The list's token named the skill: it was used.
  EXPECT_GT(t.skills[0].uses, 0u);
}

}  // namespace
