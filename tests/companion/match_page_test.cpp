// The match page's text as made from a log: the defeat marks follow the
// engine's flag, names are escaped for HTML, and hit points at the ends of
// the 32-bit range are drawn inside the chart.

#include "companion/pages/match_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "battle/run_battle.h"
#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "combatants/roster.h"
#include "log_test_support.h"

namespace {

using log_test_support::playInMemory;

size_t occurrences(const std::string& text, const std::string& piece) {
  size_t found = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++found;
  }
  return found;
}

// One match of a small catalogue: 火 deals 40 damage at speed 10.
MatchLog playedLog(const std::string& roster) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><skills><skill><shortname>火</shortname>"
      "<name>炎</name><speed>10</speed><damage>40</damage></skill></skills>";
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  std::string error;
  EXPECT_TRUE(loadSkillsFromMemory(xml.data(), xml.size(), "Skills.xml", *catalogue, error));
  compileCosts(*catalogue);
  Roster entries;
  EXPECT_EQ(parseRoster(roster.data(), roster.size(), "chara.txt", entries, error),
            RosterStatus::Loaded)
      << error;
  return parseMatchLog(playInMemory(*catalogue, entries[0], entries[1], 1).log, "resultia.txt");
}

// The examples' matches in which the final hit points and the flag part.
TEST(MatchPage, MarksTheSidesTheEngineDefeated) {
  RunFiles files;
  ASSERT_TRUE(loadRunFiles(EXAMPLES_DIR, files));
  struct Case {
    uint32_t seed;
    size_t first, second;  // roster entries from 1
    int defeated;          // the side marked
  };
  for (const Case& c : {Case{1010, 1, 4, 1}, Case{1001, 3, 4, 0}}) {
    SCOPED_TRACE(std::to_string(c.seed));
    const MatchLog log = parseMatchLog(playInMemory(*files.catalogue, files.roster[c.first - 1],
                                                    files.roster[c.second - 1], c.seed)
                                           .log,
                                       "resultia.txt");
    const std::string page = renderMatchPage(log, "resultia.txt", 0);
    const std::string& name = log.opening[c.defeated].name;
    const std::string& other = log.opening[1 - c.defeated].name;
    EXPECT_EQ(occurrences(page, "<g class=\"defeat\""), 1u);
    EXPECT_NE(page.find("<g class=\"defeat\" data-side=\"" + std::to_string(c.defeated) + "\""),
              std::string::npos);
    EXPECT_NE(page.find("; " + name + " defeated.</p>"), std::string::npos);
    EXPECT_EQ(page.find(other + " defeated"), std::string::npos);
  }
}

TEST(MatchPage, EscapesNamesForHtml) {
  const MatchLog log = playedLog("2\n100 1 1 \x89\xCE <b>&amp;\"'\n100 1 1 \x89\xCE <i>\n");
  const std::string page = renderMatchPage(log, "<src>", 0);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_EQ(page.find("<src>"), std::string::npos);
  EXPECT_NE(page.find("<h1>&lt;b&gt;&amp;amp;&quot;&#39; VS &lt;i&gt;</h1>"), std::string::npos);
  EXPECT_NE(page.find("&lt;i&gt;に40点のダメージ"), std::string::npos);
}

// The chart spans the lowest and the highest hit points the log shows: at
// the ends of the 32-bit range every point still lies on the chart.
TEST(MatchPage, DrawsHitPointsAtTheEndsOfTheRangeOnTheChart) {
  const MatchLog log =
      playedLog("2\n2147483647 1 0 \x89\xCE Top\n-2147483648 1 0 \x89\xCE Bottom\n");
  ASSERT_EQ(log.opening[0].hp, 2147483647);
  ASSERT_EQ(log.final[1].hp, -2147483648);
  EXPECT_TRUE(log.defeated(1));
  const std::string page = renderMatchPage(log, "resultia.txt", 0);
  const std::regex point("<circle class=\"hp-point\"[^>]* cx=\"([^\"]+)\" cy=\"([^\"]+)\"");
  int points = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), point);
       it != std::sregex_iterator(); ++it) {
    ++points;
    const double cx = std::stod((*it)[1]);
    const double cy = std::stod((*it)[2]);
    EXPECT_GE(cx, 0);
    EXPECT_LE(cx, 760);
    EXPECT_GE(cy, 0);
    EXPECT_LE(cy, 280);
  }
  EXPECT_EQ(points, 2 * (1 + static_cast<int>(log.turns.size())));
}

}  // namespace
