// Whose doing each line of a turn is, as the match page marks it: the uses
// of a speed level are announced together and their effects follow in the
// same order; pitfall, tax, mirror, release and poison lines tell their
// side by the name they hold, or by the other name.

#include "companion/pages/event_sides.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "combatants/roster.h"
#include "companion/logs/log_reader.h"
#include "log_test_support.h"

namespace {

// A line of a turn by its pattern and the side it names (-1: none).
struct Line {
  const jp::Text* pattern;
  int named;
};

struct SidesCase {
  const char* name;
  std::vector<Line> lines;
  std::vector<int> expected;
};

LoggedTurn turnOf(const std::vector<Line>& lines) {
  LoggedTurn turn;
  for (const Line& line : lines) {
    LogEvent event;
    event.pattern = line.pattern;
    event.side = line.named;
    turn.events.push_back(event);
  }
  return turn;
}

TEST(EventSides, FollowTheEnginesOrderOfLines) {
  using namespace jp;
  const std::vector<SidesCase> cases = {
      {"both sides at one speed level: the effects in the order of the uses",
       {{&kUseLine, 0}, {&kUseLine, 1}, {&kRemainingRightsLine, -1}, {&kDamageLine, 1},
        {&kRemainingRightsLine, -1}, {&kDamageLine, 0}},
       {0, 1, 0, 0, 1, 1}},
      {"one level after another, every effect of a use its user's",
       {{&kUseLine, 1}, {&kRemainingRightsLine, -1}, {&kCuredLine, -1}, {&kHastedLine, 1},
        {&kKeptLine, -1}, {&kUseLine, 0}, {&kRemainingRightsLine, -1}, {&kConfusedLine, 1},
        {&kDispelledLine, -1}, {&kEnvenomedLine, 1}, {&kAcquiredLine, 0}, {&kConvertedLine, -1}},
       {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"a reflected use: the mirror its holder's, the damage to the user still the user's",
       {{&kReflectionLine, 1}, {&kUseLine, 0}, {&kRemainingRightsLine, -1}, {&kDamageLine, 0}},
       {1, 0, 0, 0}},
      {"pitfall and tax: the holder's, whichever side the line names",
       {{&kPitfallLine, 1}, {&kTaxGainLine, 1}, {&kTaxLossLine, 0}},
       {0, 1, 1}},
      {"a skill released for rights, and the line before it",
       {{&kNotEnoughRights, -1}, {&kReleasedForRights, 1}, {&kUseLine, 1},
        {&kRemainingRightsLine, -1}, {&kDamageLine, 0}},
       {1, 1, 1, 1, 1}},
      {"poison at the end of the turn: the side that used its poisoned skills",
       {{&kPoisonLine, 0}, {&kPoisonLine, 1}},
       {0, 1}},
      {"a use whose effects never came does not take the next level's",
       {{&kUseLine, 0}, {&kUseLine, 1}, {&kRemainingRightsLine, -1}, {&kDamageLine, 1},
        {&kUseLine, 1}, {&kRemainingRightsLine, -1}, {&kDamageLine, 0}},
       {0, 1, 0, 0, 1, 1, 1}},
      {"both sides of one name: no side can be told",
       {{&kUseLine, -1}, {&kUseLine, -1}, {&kRemainingRightsLine, -1}, {&kDamageLine, -1},
        {&kPitfallLine, -1}, {&kTaxLossLine, -1}, {&kNotEnoughRights, -1},
        {&kReleasedForRights, -1}},
       {-1, -1, -1, -1, -1, -1, -1, -1}},
      {"effects where no use was announced, or after another line",
       {{&kRemainingRightsLine, -1}, {&kDamageLine, 1}, {&kUseLine, 0},
        {&kRemainingRightsLine, -1}, {&kPoisonLine, 1}, {&kCuredLine, -1},
        {&kNotEnoughRights, -1}},
       {-1, -1, 0, 0, 1, -1, -1}},
  };
  for (const SidesCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(actingSides(turnOf(c.lines)), c.expected);
  }
}

// A match the engine played: both sides use 火 (40 damage, speed 10) in
// turn 1, announced together, then each one's damage to the other.
TEST(EventSides, MarkAMatchTheEnginePlayed) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><skills><skill><shortname>火</shortname>"
      "<name>炎</name><speed>10</speed><damage>40</damage></skill></skills>";
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  std::string error;
  ASSERT_TRUE(loadSkillsFromMemory(xml.data(), xml.size(), "Skills.xml", *catalogue, error));
  compileCosts(*catalogue);
  const std::string roster = "2\n100 1 0 \x89\xCE Alpha\n100 1 0 \x89\xCE Beta\n";
  Roster entries;
  ASSERT_EQ(parseRoster(roster.data(), roster.size(), "chara.txt", entries, error),
            RosterStatus::Loaded)
      << error;
  const MatchLog log = parseMatchLog(
      log_test_support::playInMemory(*catalogue, entries[0], entries[1], 1).log, "resultia.txt");
  ASSERT_FALSE(log.turns.empty());
  const LoggedTurn& first = log.turns[0];
  ASSERT_EQ(first.events.size(), 6u);
  EXPECT_EQ(first.events[3].side, 1);  // "Beta takes 40 damage"
  EXPECT_EQ(actingSides(first), (std::vector<int>{0, 1, 0, 0, 1, 1}));
}

// In the reference matches, whose sides have two names, every line of every
// turn has its side.
TEST(EventSides, LeaveNoLineOfTheReferenceMatchesUnmarked) {
  for (const char* match : {"match-1", "match-2", "match-3", "match-4", "match-5", "match-6"}) {
    SCOPED_TRACE(match);
    const MatchLog log =
        readMatchLog(std::string(TEST_FIXTURES_DIR) + "/golden/" + match + "/resultia.txt");
    ASSERT_NE(log.opening[0].name, log.opening[1].name);
    for (const LoggedTurn& turn : log.turns) {
      const std::vector<int> sides = actingSides(turn);
      ASSERT_EQ(sides.size(), turn.events.size());
      for (size_t i = 0; i < sides.size(); ++i) {
        EXPECT_TRUE(sides[i] == 0 || sides[i] == 1)
            << "turn " << turn.number << ": " << turn.events[i].text;
      }
    }
  }
}

}  // namespace
