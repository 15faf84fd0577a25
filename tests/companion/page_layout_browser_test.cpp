// Both pages read on a phone and on a desktop: in a phone's viewport (390
// px, its browser honouring the page's <meta name="viewport">) and in a
// desktop's, the page is no wider than the screen; what is wider (the panel
// grids, the tournament's tables) scrolls within its own box; the chart
// scales down with its shape kept; names stay whole on their lines in the
// tables. Every turn of a match page is unfolded first, so that its lines
// are laid out too.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "battle/run_battle.h"
#include "catalogue/limits.h"
#include "companion_support.h"
#include "headless_chromium.h"
#include "page_fixture.h"
#include "test_support.h"

namespace {

using headless_chromium::Viewport;
using test_support::TempDir;

// The chart's size where nothing scales it.
constexpr double kChartWidth = 760;
constexpr double kChartHeight = 280;
// Rounding of the layout's sub-pixel sizes.
constexpr double kLayoutSlack = 1;

// What the page's layout is, measured in the browser. lines(e): the lines
// the text of e takes.
const char* kMeasureScript = R"((function(){
  var unfold=document.querySelector('#turn-tools button');
  if(unfold) unfold.click();
  function lines(e){
    var range=document.createRange();
    range.selectNodeContents(e);
    var tops={};
    Array.prototype.forEach.call(range.getClientRects(),function(b){if(b.width>0) tops[Math.round(b.top)]=1;});
    return Object.keys(tops).length;
  }
  function all(selector,f){return Array.prototype.map.call(document.querySelectorAll(selector),f);}
  var chart=document.getElementById('hp-chart');
  var box=chart?chart.getBoundingClientRect():null;
  return {
    innerWidth:innerWidth,
    scrollWidth:document.scrollingElement.scrollWidth,
    openTurns:document.querySelectorAll('details.turn[open]').length,
    turns:document.querySelectorAll('details.turn').length,
    chart:box?{left:box.left,right:box.right,width:box.width,height:box.height}:null,
    hpLabels:all('#hp-chart .y-tick',function(e){var b=e.getBoundingClientRect();return [b.left,b.right,getComputedStyle(e).display!='none',b.top,b.bottom];}),
    turnLabels:all('#hp-chart .x-tick',function(e){var b=e.getBoundingClientRect();return [b.left,b.right,getComputedStyle(e).display!='none'];}),
    hpTitle:all('#hp-chart .y-label',function(e){var b=e.getBoundingClientRect();return [b.left,b.right];}),
    scrollBoxes:all('.scroll',function(e){
      return {overflow:getComputedStyle(e).overflowX,right:e.getBoundingClientRect().right,
              client:e.clientWidth,content:e.scrollWidth,table:e.firstElementChild.id||e.firstElementChild.className};}),
    gridHeadings:all('table.grid th',lines),
    tableNames:all('#ranking td.text,table.heat th.text,#skills td.text',function(e){return [e.textContent,lines(e)];})
  };
})())";

enum class PageKind { Match, Tournament };

struct LayoutCase {
  std::string name;
  PageKind kind;
  // Writes the page into folder and returns its path (empty on failure).
  std::function<std::string(const TempDir&)> write;
};

std::string matchPage(const TempDir& folder, const std::string& log) {
  return page_fixture::writePage(folder, "view '" + log + "'", "match.html");
}

std::string referenceMatch(const TempDir& folder, const std::string& match) {
  return matchPage(folder, std::string(TEST_FIXTURES_DIR) + "/golden/" + match + "/resultia.txt");
}

// A match of names as long as a name can be: 99 letters without a break,
// and 49 kanji.
std::string longNamesMatch(const TempDir& folder) {
  test_support::writeFile(folder.file("Skills.xml"), companion_support::kCatalogue);
  std::string kanji;
  for (int i = 0; i < 49; ++i) kanji += "\x89\xCE";
  test_support::writeFile(folder.file("chara.txt"), "2\n100 1 3 \x89\xCE " + std::string(99, 'W') +
                                                        "\n100 1 3 \x89\xCE " + kanji + "\n");
  if (runBattle(1, folder.path().string()) != 0) return "";
  return matchPage(folder, folder.file("resultia.txt"));
}

// A match of hit points at both ends of the 32-bit range, whose labels are
// the longest.
std::string extremeHitPointsMatch(const TempDir& folder) {
  test_support::writeFile(folder.file("Skills.xml"), companion_support::kCatalogue);
  test_support::writeFile(folder.file("chara.txt"),
                          "2\n2147483647 1 1 \x89\xCE Top\n-2147483648 1 1 \x89\xCE Bottom\n");
  if (runBattle(1, folder.path().string()) != 0) return "";
  return matchPage(folder, folder.file("resultia.txt"));
}

std::string tournamentPage(const TempDir& folder, const std::string& json) {
  return page_fixture::writePage(folder, "report '" + json + "'", "tournament.html");
}

// The example roster's tournament, two matches a pair.
std::string playedTournament(const TempDir& folder) {
  return page_fixture::writeFiguresPage(
      folder,
      std::string("tournament --quiet --folder '") + EXAMPLES_DIR + "' --matches 2 --seed 7",
      "tournament.json");
}

std::vector<LayoutCase> layoutCases() {
  std::vector<LayoutCase> cases;
  for (const char* match : {"match-1", "match-2", "match-3", "match-4", "match-5", "match-6"}) {
    cases.push_back({std::string("reference ") + match, PageKind::Match,
                     [match](const TempDir& folder) { return referenceMatch(folder, match); }});
  }
  cases.push_back({"long names", PageKind::Match, longNamesMatch});
  cases.push_back({"extreme hit points", PageKind::Match, extremeHitPointsMatch});
  cases.push_back({"tournament fixture", PageKind::Tournament, [](const TempDir& folder) {
                     return tournamentPage(folder,
                                           std::string(COMPANION_FIXTURES_DIR) + "/tournament.json");
                   }});
  cases.push_back({"played tournament", PageKind::Tournament, playedTournament});
  return cases;
}

void checkLayout(const LayoutCase& c, const Viewport& viewport, const nlohmann::json& m) {
  // The page asked for the device's width: without that a phone lays it out
  // 980 px wide and shows it shrunk.
  EXPECT_EQ(m["innerWidth"], viewport.width);
  EXPECT_LE(m["scrollWidth"].get<double>(), m["innerWidth"].get<double>())
      << "the page scrolls sideways";
  EXPECT_EQ(m["openTurns"], m["turns"]);
  for (const nlohmann::json& box : m["scrollBoxes"]) {
    SCOPED_TRACE("the box of " + box["table"].get<std::string>());
    EXPECT_EQ(box["overflow"], "auto");
    EXPECT_LE(box["right"].get<double>(), viewport.width + kLayoutSlack);
  }
  for (const nlohmann::json& name : m["tableNames"]) {
    EXPECT_EQ(name[1], 1) << name[0] << " is broken over lines";
  }
  if (c.kind == PageKind::Match) {
    const nlohmann::json& chart = m["chart"];
    ASSERT_TRUE(chart.is_object());
    const double width = chart["width"];
    const double height = chart["height"];
    EXPECT_GE(chart["left"].get<double>(), 0);
    EXPECT_LE(chart["right"].get<double>(), viewport.width + kLayoutSlack);
    EXPECT_NEAR(height / width, kChartHeight / kChartWidth, 0.01) << "the chart lost its shape";
    if (viewport.width > kChartWidth * 1.5) {
      EXPECT_NEAR(width, kChartWidth, kLayoutSlack) << "scaled where there is room";
    }
    // The hit-point labels lie within the chart, clear of the axis's title
    // and of each other.
    ASSERT_EQ(m["hpTitle"].size(), 1u);
    const double titleRight = m["hpTitle"][0][1];
    EXPECT_GE(titleRight, chart["left"].get<double>());
    // From the lowest value up: each shown label above the one before.
    double lastTop = 1e9;
    for (const nlohmann::json& label : m["hpLabels"]) {
      if (!label[2].get<bool>()) continue;
      EXPECT_GT(label[0].get<double>(), titleRight) << "a label over the title, or cut off";
      EXPECT_LE(label[4].get<double>(), lastTop) << "hit-point labels overlap";
      lastTop = label[3];
    }
    // The labels shown along the turns stand apart.
    double lastRight = -1e9;
    for (const nlohmann::json& label : m["turnLabels"]) {
      if (!label[2].get<bool>()) continue;
      EXPECT_GT(label[0].get<double>(), lastRight) << "turn labels overlap";
      lastRight = label[1];
    }
    for (const nlohmann::json& lines : m["gridHeadings"]) {
      EXPECT_EQ(lines, 1) << "a grid's column number broken over lines";
    }
  } else {
    EXPECT_TRUE(m["tableNames"].size() > 0);
  }
}

const std::vector<LayoutCase>& allCases() {
  static const std::vector<LayoutCase> cases = layoutCases();
  return cases;
}

class PageLayoutInBrowser
    : public ::testing::TestWithParam<std::tuple<Viewport, size_t>> {
 protected:
  void SetUp() override { SKIP_WHERE_CHROMIUM_CANNOT_START(); }
};

TEST_P(PageLayoutInBrowser, FitsTheScreenWithWideTablesScrollingInTheirBoxes) {
  const auto& [viewport, index] = GetParam();
  const LayoutCase& c = allCases()[index];
  TempDir folder;
  const std::string page = c.write(folder);
  ASSERT_FALSE(page.empty());
  nlohmann::json measured;
  ASSERT_NO_FATAL_FAILURE(page_fixture::measure(page, viewport, kMeasureScript, measured));
  checkLayout(c, viewport, measured);
  if (viewport.mobile && c.kind == PageKind::Match) {
    // The grids are wider than a phone and scroll within their boxes.
    size_t scrolling = 0;
    for (const nlohmann::json& box : measured["scrollBoxes"]) {
      if (box["content"].get<double>() > box["client"].get<double>()) ++scrolling;
    }
    EXPECT_EQ(scrolling, measured["gridHeadings"].size() / kColumns);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PageLayoutInBrowser,
    ::testing::Combine(::testing::Values(headless_chromium::kPhone, headless_chromium::kDesktop),
                       ::testing::Range(size_t{0}, allCases().size())),
    [](const ::testing::TestParamInfo<std::tuple<Viewport, size_t>>& info) {
      std::string name = std::string(std::get<0>(info.param).mobile ? "Phone_" : "Desktop_") +
                         allCases()[std::get<1>(info.param)].name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
