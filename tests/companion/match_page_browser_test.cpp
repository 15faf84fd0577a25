// The match page as a person sees it: battle-lab view writes it, headless
// Chromium opens it from the file, and the DOM after scripts and a
// screenshot must show what the log holds. Skipped only where Chromium
// cannot start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "companion/logs/log_reader.h"
#include "companion/pages/element_style.h"
#include "companion/pages/event_sides.h"
#include "companion/pages/side_style.h"
#include "companion_support.h"
#include "dom_elements.h"
#include "headless_chromium.h"
#include "page_fixture.h"
#include "png_pixels.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;

// A window tall enough for the status blocks, the chart and the grids.
constexpr int kWindowWidth = 1400;
constexpr int kWindowHeight = 3000;
// Pixels of a colour that show it was drawn: more than a cell's border.
constexpr size_t kMinColourPixels = 100;

// Text as the DOM serialiser writes it.
std::string domText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

size_t occurrences(const std::string& text, const std::string& piece) {
  size_t found = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++found;
  }
  return found;
}

// The page of log, written by the program; options go to its command line.
std::string writePage(const TempDir& folder, const std::string& log,
                      const std::string& options = std::string()) {
  return page_fixture::writePage(folder, "view '" + log + "' " + options, "match.html");
}

// The text of one grid table, from its opening tag to its end.
std::string gridTable(const std::string& dom, int side, const char* stage) {
  const std::string start = "<table class=\"grid\" data-side=\"" + std::to_string(side) +
                            "\" data-stage=\"" + stage + "\">";
  const size_t from = dom.find(start);
  if (from == std::string::npos) return std::string();
  return dom.substr(from, dom.find("</table>", from) - from);
}

void checkGrid(const std::string& dom, int side, const char* stage, const LoggedStatus& block,
               int chosenColumn) {
  SCOPED_TRACE(std::string("grid of side ") + std::to_string(side) + ", " + stage);
  const std::string table = gridTable(dom, side, stage);
  if (block.panels.empty()) {
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(occurrences(dom, "<p class=\"no-panels\" data-side=\"" + std::to_string(side) +
                                   "\" data-stage=\"" + stage + "\">"),
              1u);
    return;
  }
  ASSERT_FALSE(table.empty());
  size_t cells = 0;
  for (const DomElement& cell : domElements(table, "td")) {
    const size_t row = std::stoul(cell["data-row"]);
    const int column = std::stoi(cell["data-col"]);
    ASSERT_LT(row, block.panels.size());
    ASSERT_LT(column, kColumns);
    const ElementStyle& style = kElementStyles[block.panels[row][column]];
    const std::string mark = column == chosenColumn ? " current" : "";
    EXPECT_EQ(cell["class"], std::string("el-") + style.cssClass + mark) << row << "," << column;
    EXPECT_EQ(cell["data-element"], style.text->readable);
    EXPECT_EQ(cell.text, style.text->readable);
    ++cells;
  }
  EXPECT_EQ(cells, block.panels.size() * kColumns);
  // The column headings carry the turns' numbers; the chosen one is marked.
  int headings = 0;
  for (const DomElement& heading : domElements(table, "th")) {
    const int column = std::stoi(heading["data-col"]);
    EXPECT_EQ(column, headings);
    EXPECT_EQ(heading.text, std::to_string(column + 1));
    EXPECT_EQ(heading["class"], column == chosenColumn ? "current" : "") << column;
    ++headings;
  }
  EXPECT_EQ(headings, kColumns);
}

// Whether step is 1, 2 or 5 times a power of ten.
bool roundStep(int64_t step) {
  while (step >= 10 && step % 10 == 0) step /= 10;
  return step == 1 || step == 2 || step == 5;
}

// The chart's ticks: hit points at multiples of a round step from at most
// the least value shown to at least the largest; turns from 0, every one or
// every fifth.
void checkTicks(const std::string& dom, const std::map<std::pair<int, int>, int64_t>& hp) {
  std::vector<int64_t> hpTicks, turnTicks;
  for (const DomElement& tick : domElements(dom, "text")) {
    const std::string kind = tick["class"].substr(0, tick["class"].find(' '));
    if (kind == "y-tick") hpTicks.push_back(std::stoll(tick.text));
    if (kind == "x-tick") turnTicks.push_back(std::stoll(tick.text));
  }
  ASSERT_GE(hpTicks.size(), 2u);
  const int64_t step = hpTicks[1] - hpTicks[0];
  EXPECT_TRUE(roundStep(step)) << step;
  for (size_t i = 0; i < hpTicks.size(); ++i) {
    EXPECT_EQ(hpTicks[i] % step, 0) << hpTicks[i];
    if (i > 0) {
      EXPECT_EQ(hpTicks[i] - hpTicks[i - 1], step);
    }
  }
  for (const auto& [point, value] : hp) {
    EXPECT_GE(value, hpTicks.front());
    EXPECT_LE(value, hpTicks.back());
  }
  ASSERT_GE(turnTicks.size(), 2u);
  EXPECT_EQ(turnTicks[0], 0);
  const int64_t turnStep = turnTicks[1];
  EXPECT_TRUE(turnStep == 1 || turnStep == 5) << turnStep;
  for (size_t i = 1; i < turnTicks.size(); ++i) {
    EXPECT_EQ(turnTicks[i] - turnTicks[i - 1], turnStep);
  }
}

void checkDom(const std::string& dom, const MatchLog& log, int chosenTurn) {
  EXPECT_NE(dom.find("data-turns=\"" + std::to_string(log.turns.size()) + "\""), std::string::npos);
  EXPECT_EQ(occurrences(dom, "<details class=\"turn"), log.turns.size());
  EXPECT_NE(dom.find("data-selected=\"" + std::to_string(chosenTurn) + "\""), std::string::npos);
  EXPECT_NE(
      dom.find("<details class=\"turn current\" id=\"turn-" + std::to_string(chosenTurn) + "\""),
      std::string::npos);
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(occurrences(dom, "<h3 class=\"name\">" + domText(log.opening[side].name) + "</h3>"),
              log.opening[0].name == log.opening[1].name ? 4u : 2u);
    EXPECT_EQ(occurrences(dom, "<g class=\"defeat\" data-side=\"" + std::to_string(side) + "\""),
              log.defeated(side) ? 1u : 0u);
    checkGrid(dom, side, "start", log.opening[side], chosenTurn - 1);
    checkGrid(dom, side, "end", log.final[side], chosenTurn - 1);
  }
  // One point per side and turn (turn 0: the opening), with the log's hp.
  std::map<std::pair<int, int>, int64_t> hp;
  for (const DomElement& point : domElements(dom, "circle")) {
    hp[{std::stoi(point["data-side"]), std::stoi(point["data-turn"])}] =
        std::stoll(point["data-hp"]);
  }
  EXPECT_EQ(hp.size(), 2 * (log.turns.size() + 1));
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ((hp[{side, 0}]), log.opening[side].hp);
    for (const LoggedTurn& turn : log.turns) {
      EXPECT_EQ((hp[{side, turn.number}]), turn.hasResult ? turn.hp[side] : log.final[side].hp)
          << "turn " << turn.number;
    }
  }
  checkTicks(dom, hp);
  for (const LoggedTurn& turn : log.turns) {
    if (!turn.hasResult) continue;
    EXPECT_NE(dom.find("data-hp0=\"" + std::to_string(turn.hp[0]) + "\" data-hp1=\"" +
                       std::to_string(turn.hp[1]) + "\">" + domText(log.lines[turn.lastLine - 1]) +
                       "</p>"),
              std::string::npos)
        << "turn " << turn.number;
  }
}

void checkScreenshot(const PngPixels& pixels, const MatchLog& log) {
  EXPECT_EQ(pixels.width, static_cast<uint32_t>(kWindowWidth));
  bool shown[kElementCount] = {};
  for (int side = 0; side < 2; ++side) {
    for (const LoggedPanelRow& row : log.opening[side].panels) {
      for (const Element e : row) shown[e] = true;
    }
  }
  for (int e = 0; e < kElementCount; ++e) {
    const ElementStyle& s = kElementStyles[e];
    if (shown[e]) {
      EXPECT_GE(pixels.count(s.red, s.green, s.blue), kMinColourPixels) << s.cssClass;
    } else {
      EXPECT_EQ(pixels.count(s.red, s.green, s.blue), 0u) << s.cssClass;
    }
  }
}

class MatchPageInBrowser : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { SKIP_WHERE_CHROMIUM_CANNOT_START(); }
};

void checkPage(const std::string& logPath) {
  const MatchLog log = readMatchLog(logPath);
  TempDir folder;
  const std::string page = writePage(folder, logPath);
  ASSERT_FALSE(page.empty());
  // Self-contained: nothing to fetch.
  const std::string source = readFile(page);
  for (const char* external : {"http:", "https:", "src=", "<link", "@import", "url("}) {
    EXPECT_EQ(source.find(external), std::string::npos) << external;
  }
  const int chosenTurn = std::min<int>(3, static_cast<int>(log.turns.size()));
  std::string dom;
  ASSERT_NO_FATAL_FAILURE(page_fixture::loadDom(page, dom, "turn-" + std::to_string(chosenTurn)));
  checkDom(dom, log, chosenTurn);
  PngPixels pixels;
  ASSERT_NO_FATAL_FAILURE(page_fixture::screenshot(page, folder.file("match.png"), kWindowWidth,
                                                   kWindowHeight, pixels));
  checkScreenshot(pixels, log);
}

TEST_P(MatchPageInBrowser, ShowsTheReferenceLog) {
  checkPage(std::string(TEST_FIXTURES_DIR) + "/golden/" + GetParam() + "/resultia.txt");
}

INSTANTIATE_TEST_SUITE_P(ReferenceMatches, MatchPageInBrowser,
                         ::testing::Values("match-1", "match-2", "match-3", "match-4", "match-5",
                                           "match-6"));

class MadeMatchPageInBrowser : public MatchPageInBrowser {};

// No panels, both sides down in turn 4, names the catalogue wrote in UTF-8.
TEST_F(MadeMatchPageInBrowser, ShowsAMatchWithoutPanelsThatEndsEarly) {
  TempDir folder;
  const std::string log = companion_support::playMatch(
      folder, 0,
      std::string(companion_support::kFireShortname) + companion_support::kWaterShortname,
      companion_support::kFireShortname);
  ASSERT_FALSE(log.empty());
  checkPage(log);
}

// Where the chart's legend swatches and defeat labels are drawn, in the
// viewport, with the chart scrolled into it and everything else in the
// chart hidden, so that only their own pixels are in their boxes.
const char* kChartMarksScript = R"((function(){
  var chart=document.getElementById('hp-chart');
  document.getElementById('chart').scrollIntoView();
  chart.querySelectorAll('polyline,circle,line,.x-tick,.y-tick').forEach(function(e){e.style.display='none';});
  function box(e){var r=e.getBoundingClientRect();return [r.left,r.top,r.width,r.height];}
  var marks={legend:[],defeat:[]};
  document.querySelectorAll('.chart-legend>[data-side]').forEach(function(s){marks.legend.push({side:+s.dataset.side,box:box(s.querySelector('.swatch'))});});
  chart.querySelectorAll('g.defeat').forEach(function(g){marks.defeat.push({side:+g.dataset.side,box:box(g.querySelector('text'))});});
  return marks;
})())";

// The pixels a box touches, in part or whole.
PixelBox touched(const nlohmann::json& box) {
  const double left = box[0], top = box[1], width = box[2], height = box[3];
  const int64_t l = static_cast<int64_t>(std::floor(left));
  const int64_t t = static_cast<int64_t>(std::floor(top));
  return {l, t, static_cast<int64_t>(std::ceil(left + width)) - l,
          static_cast<int64_t>(std::ceil(top + height)) - t};
}

// How far an antialiased pixel of text may stray from its colour's shades.
constexpr double kShadeTolerance = 0.08;
// Pixels of a short label drawn in a colour: far more than stray ones.
constexpr size_t kMinLabelShades = 20;

class MatchChartInBrowser : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { SKIP_WHERE_CHROMIUM_CANNOT_START(); }
};

// The legend's swatches are filled with their side's colour, and the
// defeat label is written in it; no style of the page greys them.
TEST_P(MatchChartInBrowser, DrawsTheLegendAndTheDefeatInTheSidesColours) {
  const std::string logPath =
      std::string(TEST_FIXTURES_DIR) + "/golden/" + GetParam() + "/resultia.txt";
  const MatchLog log = readMatchLog(logPath);
  TempDir folder;
  const std::string page = writePage(folder, logPath);
  ASSERT_FALSE(page.empty());
  nlohmann::json marks;
  PngPixels pixels;
  ASSERT_NO_FATAL_FAILURE(page_fixture::measureAndScreenshot(page, kChartMarksScript, marks,
                                                             folder.file("chart.png"), pixels));

  ASSERT_EQ(marks["legend"].size(), 2u);
  for (const nlohmann::json& swatch : marks["legend"]) {
    const SideStyle& style = kSideStyles[swatch["side"].get<int>()];
    const PixelBox box = page_fixture::inside(swatch["box"]);
    SCOPED_TRACE("legend of side " + swatch["side"].dump());
    ASSERT_GT(box.width * box.height, 0);
    EXPECT_EQ(pixels.countIn(box, style.red, style.green, style.blue),
              static_cast<size_t>(box.width * box.height));
  }
  size_t defeats = 0;
  for (const nlohmann::json& label : marks["defeat"]) {
    const int side = label["side"];
    const SideStyle& style = kSideStyles[side];
    const SideStyle& other = kSideStyles[1 - side];
    SCOPED_TRACE("defeat label of side " + std::to_string(side));
    const PixelBox box = touched(label["box"]);
    EXPECT_GE(pixels.countShadesIn(box, style.red, style.green, style.blue, kShadeTolerance),
              kMinLabelShades);
    // Not grey: the page's text colour leaves no shade of its own.
    EXPECT_EQ(pixels.countShadesIn(box, 0x33, 0x33, 0x33, kShadeTolerance), 0u);
    if (!log.defeated(1 - side)) {
      EXPECT_EQ(pixels.countShadesIn(box, other.red, other.green, other.blue, kShadeTolerance), 0u);
    }
    ++defeats;
  }
  EXPECT_EQ(defeats, static_cast<size_t>(log.defeated(0)) + log.defeated(1));
}

INSTANTIATE_TEST_SUITE_P(ReferenceMatches, MatchChartInBrowser,
                         ::testing::Values("match-1", "match-2", "match-3", "match-4", "match-5",
                                           "match-6"));

// The turns as the page shows them: for each, whether it is open, how many
// of its lines are drawn, and each line's side class and visible mark.
const char* kTurnsScript = R"((function(){
  return Array.prototype.map.call(document.querySelectorAll('details.turn'),function(d){
    var lines=d.querySelectorAll('li');
    return {id:d.id,open:d.open,current:d.classList.contains('current'),
      drawn:Array.prototype.filter.call(lines,function(l){return l.checkVisibility();}).length,
      lines:Array.prototype.map.call(lines,function(l){
        var who=l.querySelector('.who');
        return [l.className.replace(/^ev-\S+ /,''),who.textContent,getComputedStyle(who).backgroundColor];
      })};
  });
})())";

// Runs script, which clicks, and waits until the address changes.
std::string clickAndWaitForHash(const std::string& click) {
  return "new "
         "Promise(function(done){window.addEventListener('hashchange',function(){done(location."
         "hash);},{once:true});" +
         click + ";})";
}

std::string rgb(const SideStyle& style) {
  return "rgb(" + std::to_string(style.red) + ", " + std::to_string(style.green) + ", " +
         std::to_string(style.blue) + ")";
}

// The turns of the match, a 50-turn one first: turns foldable, an index
// linking each, the lines marked by side.
class MatchTurnsInBrowser : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    SKIP_WHERE_CHROMIUM_CANNOT_START();
    logPath = std::string(TEST_FIXTURES_DIR) + "/golden/" + GetParam() + "/resultia.txt";
    log = readMatchLog(logPath);
    page = writePage(folder, logPath, "--turn " + std::to_string(kChosen));
    ASSERT_FALSE(page.empty());
  }

  // The turn the page opens with.
  static constexpr int kChosen = 2;
  TempDir folder;
  std::string logPath;
  MatchLog log;
  std::string page;
};

// Every line carries its side's class and mark (the side's number, in the
// side's colour), as the log's order of lines tells the side.
TEST_P(MatchTurnsInBrowser, MarksEveryLineWithTheSideThatActed) {
  headless_chromium::BrowserPage browser;
  ASSERT_NO_FATAL_FAILURE(page_fixture::open(browser, page));
  std::string error;
  nlohmann::json turns;
  ASSERT_TRUE(browser.evaluate(kTurnsScript, turns, error)) << error;
  ASSERT_EQ(turns.size(), log.turns.size());
  for (size_t t = 0; t < log.turns.size(); ++t) {
    const LoggedTurn& turn = log.turns[t];
    SCOPED_TRACE("turn " + std::to_string(turn.number));
    const std::vector<int> sides = actingSides(turn);
    const nlohmann::json& lines = turns[t]["lines"];
    ASSERT_EQ(lines.size(), turn.events.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_TRUE(sides[i] == 0 || sides[i] == 1) << turn.events[i].text;
      const SideStyle& style = kSideStyles[sides[i]];
      EXPECT_EQ(lines[i][0], "side-" + std::to_string(sides[i])) << turn.events[i].text;
      EXPECT_EQ(lines[i][1], style.mark);
      EXPECT_EQ(lines[i][2], rgb(style));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ReferenceMatches, MatchTurnsInBrowser,
                         ::testing::Values("match-5", "match-1", "match-2", "match-3", "match-4",
                                           "match-6"));

class LongMatchTurnsInBrowser : public MatchTurnsInBrowser {};

// Only the chosen turn is open, the others show their summary alone; the
// index links every turn in order, and following a link, or unfolding a
// turn, chooses it; the buttons fold and unfold them all.
TEST_P(LongMatchTurnsInBrowser, FoldAndAreReachedFromTheIndex) {
  ASSERT_EQ(log.turns.size(), static_cast<size_t>(kTurns));
  headless_chromium::BrowserPage browser;
  ASSERT_NO_FATAL_FAILURE(page_fixture::open(browser, page));
  std::string error;
  nlohmann::json links;
  ASSERT_TRUE(
      browser.evaluate("Array.prototype.map.call(document.querySelectorAll('#turn-index "
                       "a'),function(a){return a.getAttribute('href');})",
                       links, error))
      << error;
  ASSERT_EQ(links.size(), log.turns.size());
  for (size_t t = 0; t < log.turns.size(); ++t) {
    EXPECT_EQ(links[t], "#turn-" + std::to_string(log.turns[t].number));
  }
  // Which turns are open, chosen, and drawn whole or as their summary.
  const auto expectOpen = [&](const std::vector<int>& open, int chosen) {
    nlohmann::json turns;
    ASSERT_TRUE(browser.evaluate(kTurnsScript, turns, error)) << error;
    ASSERT_EQ(turns.size(), log.turns.size());
    for (size_t t = 0; t < turns.size(); ++t) {
      const int number = log.turns[t].number;
      const bool isOpen = std::find(open.begin(), open.end(), number) != open.end();
      SCOPED_TRACE("turn " + std::to_string(number));
      EXPECT_EQ(turns[t]["open"], isOpen);
      EXPECT_EQ(turns[t]["current"], number == chosen);
      EXPECT_EQ(turns[t]["drawn"], isOpen ? log.turns[t].events.size() : 0u);
    }
  };
  {
    SCOPED_TRACE("as opened");
    expectOpen({kChosen}, kChosen);
  }
  nlohmann::json hash;
  ASSERT_TRUE(browser.evaluate(
      clickAndWaitForHash("document.querySelector('#turn-index a[data-turn=\"12\"]').click()"),
      hash, error))
      << error;
  EXPECT_EQ(hash, "#turn-12");
  {
    SCOPED_TRACE("after the link to turn 12");
    expectOpen({kChosen, 12}, 12);
  }
  ASSERT_TRUE(browser.evaluate(
      clickAndWaitForHash("document.querySelector('#turn-20 > summary').click()"), hash, error))
      << error;
  EXPECT_EQ(hash, "#turn-20");
  {
    SCOPED_TRACE("after unfolding turn 20");
    expectOpen({kChosen, 12, 20}, 20);
  }
  nlohmann::json ignored;
  ASSERT_TRUE(browser.evaluate("document.querySelectorAll('#turn-tools button')[0].click()",
                               ignored, error))
      << error;
  {
    SCOPED_TRACE("after unfolding every turn");
    std::vector<int> all;
    for (const LoggedTurn& turn : log.turns) all.push_back(turn.number);
    expectOpen(all, 20);
  }
  ASSERT_TRUE(browser.evaluate("document.querySelectorAll('#turn-tools button')[1].click()",
                               ignored, error))
      << error;
  {
    SCOPED_TRACE("after folding every turn");
    expectOpen({}, 20);
  }
}

// Without scripts the page opens with the chosen turn unfolded, and a
// turn unfolds from its summary.
TEST_P(LongMatchTurnsInBrowser, FoldWithoutScripts) {
  headless_chromium::BrowserPage browser;
  std::string error;
  ASSERT_TRUE(browser.openWithoutScripts(headless_chromium::fileUrl(page),
                                         headless_chromium::kDesktop, error))
      << error;
  nlohmann::json open;
  const char* openTurns =
      "Array.prototype.map.call(document.querySelectorAll('details.turn[open]'),function(d){return "
      "d.id;})";
  ASSERT_TRUE(browser.evaluate(openTurns, open, error)) << error;
  EXPECT_EQ(open, nlohmann::json::array({"turn-" + std::to_string(kChosen)}));
  nlohmann::json buttons;
  ASSERT_TRUE(
      browser.evaluate("document.querySelectorAll('#turn-tools button').length", buttons, error))
      << error;
  EXPECT_EQ(buttons, 0) << "buttons that would do nothing";
  nlohmann::json ignored;
  ASSERT_TRUE(
      browser.evaluate("document.querySelector('#turn-9 > summary').click()", ignored, error))
      << error;
  ASSERT_TRUE(browser.evaluate(openTurns, open, error)) << error;
  EXPECT_EQ(open, nlohmann::json::array({"turn-" + std::to_string(kChosen), "turn-9"}));
}

INSTANTIATE_TEST_SUITE_P(ReferenceMatches, LongMatchTurnsInBrowser, ::testing::Values("match-5"));

}  // namespace
