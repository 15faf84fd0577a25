// The page of a sweep in headless Chromium: battle-lab plays a small sweep
// of the examples and report draws it. The DOM holds one line an entry
// with its band, the holder's drawn apart and named so in the key, and
// the catalogue's own value marked; every point sits, on the chart's own
// ticks, where the JSON's wins say; on a phone the page keeps to the
// screen's width, the chart scaled down with its labels still legible and
// apart, and the table scrolls within its own box. Every name and text of
// the file stands escaped on the page.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "dom_elements.h"
#include "headless_chromium.h"
#include "page_fixture.h"
#include "test_support.h"

namespace {

using headless_chromium::Viewport;
using test_support::readFile;
using test_support::TempDir;

constexpr size_t kEntries = 4;
constexpr size_t kValues = 5;  // 0..24/6
constexpr int64_t kOwnDamage = 12;
// How far a mark's centre may lie from where its figures put it: the
// page writes coordinates to a hundredth of a unit.
constexpr double kPlaceSlack = 0.05;
constexpr double kLayoutSlack = 1;
// The least height, in CSS pixels, of the chart's labels on a phone.
constexpr double kMinLabelHeight = 9;

// Where each mark is, measured in the browser in the chart's own units,
// with the chart's ticks and the mark of the catalogue's own value.
const char* kGeometryScript = R"((function(){
  function centre(e){var b=e.getBBox();return [b.x+b.width/2,b.y+b.height/2];}
  function all(selector,f){return Array.prototype.map.call(document.querySelectorAll(selector),f);}
  var own=document.querySelector('#sweep-chart g.own-value line');
  return {
    points:all('#sweep-chart .point',function(e){var c=centre(e);return {entry:e.getAttribute('data-entry'),
      value:e.getAttribute('data-value'),own:e.classList.contains('own'),x:c[0],y:c[1]};}),
    yTicks:all('#sweep-chart line.y-grid',function(e){return [parseFloat(e.getAttribute('data-tick')),parseFloat(e.getAttribute('y1'))];}),
    xTicks:all('#sweep-chart line.x-grid',function(e){return [parseFloat(e.getAttribute('data-tick')),parseFloat(e.getAttribute('x1'))];}),
    ownX:own?parseFloat(own.getAttribute('x1')):null
  };
})())";

// The page's layout on the screen it is opened in.
const char* kLayoutScript = R"((function(){
  function box(e){var b=e.getBoundingClientRect();return {left:b.left,right:b.right,top:b.top,bottom:b.bottom,width:b.width,height:b.height};}
  function shown(e){return getComputedStyle(e).display!='none';}
  var chart=document.getElementById('sweep-chart');
  return {
    innerWidth:innerWidth,
    scrollWidth:document.scrollingElement.scrollWidth,
    chart:box(chart),
    xLabels:Array.prototype.filter.call(chart.querySelectorAll('.x-tick'),shown).map(box),
    yLabels:Array.prototype.filter.call(chart.querySelectorAll('.y-tick'),shown).map(box),
    lineLabels:Array.prototype.map.call(chart.querySelectorAll('.line-label'),box),
    key:Array.prototype.map.call(document.querySelectorAll('#chart-key li'),box),
    table:(function(){var s=document.querySelector('.scroll');return {overflow:getComputedStyle(s).overflowX,right:s.getBoundingClientRect().right};})()
  };
})())";

double rateOf(const nlohmann::json& tournament, const std::string& entry) {
  for (const nlohmann::json& e : tournament["entries"]) {
    if (std::to_string(e["entry"].get<uint64_t>()) == entry) {
      return e["wins"].get<double>() / e["matches"].get<double>();
    }
  }
  ADD_FAILURE() << "no entry " << entry;
  return -1;
}

// The coordinate of value on an axis from its ticks, (value, coordinate).
double along(const nlohmann::json& ticks, double value) {
  const double v0 = ticks.front()[0], c0 = ticks.front()[1];
  const double v1 = ticks.back()[0], c1 = ticks.back()[1];
  return c0 + (c1 - c0) * (value - v0) / (v1 - v0);
}

// Every string of value name in document set to to.
void rename(nlohmann::json& document, const std::string& name, const std::string& to) {
  if (document.is_string() && document.get<std::string>() == name) document = to;
  if (document.is_structured()) {
    for (nlohmann::json& inside : document) rename(inside, name, to);
  }
}

TEST(SweepPage, EscapesEveryNameAndTextOfTheFile) {
  TempDir folder;
  test_support::placeExamples(folder);
  nlohmann::json document;
  ASSERT_TRUE(page_fixture::writeFigures(
      folder, "sweep --skill 炎 --field damage --values 6,18 --seed 3 --matches 2 --quiet",
      "s.json", document));
  const std::string markup = "<i>&\"'";
  rename(document, "火炎剣士レン", markup);
  document["sweep"]["field"] = markup;
  document["values"][1]["value"] = markup;
  test_support::writeFile(folder.file("s.json"), document.dump());
  const std::string written = page_fixture::writePage(folder, "report s.json", "s.html");
  ASSERT_FALSE(written.empty());
  const std::string page = readFile(written);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  // The entry's name in the key, the chart and the table; the field in the
  // title, the facts, the axis and the table; the value in the chart and
  // the table.
  const std::string escaped = "&lt;i&gt;&amp;&quot;&#39;";
  size_t found = 0;
  for (size_t at = page.find(escaped); at != std::string::npos; at = page.find(escaped, at + 1)) {
    ++found;
  }
  EXPECT_GE(found, 10u);
}

class SweepPageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WHERE_CHROMIUM_CANNOT_START();
    test_support::placeExamples(folder);
    page = page_fixture::writeFiguresPage(
        folder, "sweep --skill 炎 --field damage --values 0..24/6 --seed 7 --matches 20 --quiet",
        "s.json", json);
    ASSERT_FALSE(page.empty());
  }
  TempDir folder;
  nlohmann::json json;
  std::string page;
};

TEST_F(SweepPageInBrowser, DrawsOneLineAnEntryWithItsBandTheHolderApartAndTheOwnValueMarked) {
  std::string dom;
  ASSERT_NO_FATAL_FAILURE(page_fixture::loadDom(page, dom));
  std::map<std::string, size_t> lines, bands;
  for (const DomElement& g : domElements(dom, "g")) {
    if (g["class"].rfind("entry-line", 0) != 0) continue;
    ++lines[g["data-entry"]];
    // Only entry 1 holds 炎: its line alone is drawn solid.
    EXPECT_EQ(g["class"] == "entry-line holds", g["data-entry"] == "1") << g["data-entry"];
  }
  for (const DomElement& band : domElements(dom, "polygon")) {
    if (band["class"] == "band") ++bands[band["data-entry"]];
  }
  ASSERT_EQ(lines.size(), kEntries);
  for (const auto& [entry, count] : lines) {
    EXPECT_EQ(count, 1u) << entry;
    EXPECT_EQ(bands[entry], 1u) << entry;
  }
  const std::vector<DomElement> polylines = domElements(dom, "polyline");
  ASSERT_EQ(polylines.size(), kEntries);
  EXPECT_FALSE(polylines[0].has("stroke-dasharray"));
  for (size_t e = 1; e < kEntries; ++e) EXPECT_TRUE(polylines[e].has("stroke-dasharray"));
  // Each line has a colour of its own, and its entry's number beside it.
  for (size_t e = 1; e < kEntries; ++e) EXPECT_NE(polylines[e]["stroke"], polylines[0]["stroke"]);
  size_t numbers = 0;
  for (const DomElement& label : domElements(dom, "text")) {
    if (label["class"] != "line-label") continue;
    EXPECT_EQ(label.text, label["data-entry"]);
    ++numbers;
  }
  EXPECT_EQ(numbers, kEntries);
  // The key names the holder as one.
  const std::vector<DomElement> key = domElements(dom, "li");
  ASSERT_GE(key.size(), kEntries + 1);
  EXPECT_EQ(key[0]["class"], "holds");
  EXPECT_NE(dom.find("</b> 火炎剣士レン — holds 炎</li>"), std::string::npos);
  for (size_t e = 1; e < kEntries; ++e) EXPECT_FALSE(key[e].has("class"));
  // The catalogue's own value: marked, in the facts, the key and the table.
  bool marked = false;
  for (const DomElement& g : domElements(dom, "g")) {
    marked = marked || (g["class"] == "own-value" && g["data-value"] == "12");
  }
  EXPECT_TRUE(marked);
  EXPECT_NE(dom.find("<dd id=\"own-value\">12</dd>"), std::string::npos);
  EXPECT_NE(dom.find("the catalogue's own value, 12"), std::string::npos);
  // The table: the own value's rows, then each value's, every one an entry.
  size_t own = 0, rows = 0;
  for (const DomElement& row : domElements(dom, "tr")) {
    if (!row.has("data-entry")) continue;
    ++rows;
    if (row["class"].rfind("own", 0) == 0) ++own;
  }
  EXPECT_EQ(own, kEntries);
  EXPECT_EQ(rows, kEntries * (kValues + 1));
}

TEST_F(SweepPageInBrowser, EveryPointSitsWhereItsWinsSayOnTheChartsTicks) {
  nlohmann::json m;
  ASSERT_NO_FATAL_FAILURE(
      page_fixture::measure(page, headless_chromium::kDesktop, kGeometryScript, m));
  ASSERT_GE(m["yTicks"].size(), 2u);
  ASSERT_GE(m["xTicks"].size(), 2u);
  // The ticks are round: whole percents and whole values a step apart.
  for (const char* axis : {"yTicks", "xTicks"}) {
    const nlohmann::json& ticks = m[axis];
    const double step = ticks[1][0].get<double>() - ticks[0][0].get<double>();
    EXPECT_TRUE(step == 1 || step == 2 || step == 5 || step == 10 || step == 20 || step == 50)
        << axis << " step " << step;
    for (const nlohmann::json& tick : ticks) {
      EXPECT_EQ(std::fmod(tick[0].get<double>(), step), 0) << axis;
    }
  }
  std::map<std::string, const nlohmann::json*> tournaments;
  std::map<std::string, double> reads;
  for (const nlohmann::json& value : json["values"]) {
    tournaments[value["value"].get<std::string>()] = &value["tournament"];
    reads[value["value"].get<std::string>()] = value["read"].get<double>();
  }
  ASSERT_EQ(m["points"].size(), kEntries * (kValues + 1));
  size_t own = 0;
  for (const nlohmann::json& point : m["points"]) {
    const std::string entry = point["entry"];
    const std::string value = point["value"];
    SCOPED_TRACE("entry " + entry + ", damage " + value);
    double rate = 0, at = 0;
    if (point["own"].get<bool>()) {
      ++own;
      EXPECT_EQ(value, std::to_string(kOwnDamage));
      rate = rateOf(json["base"], entry);
      at = kOwnDamage;
      EXPECT_NEAR(point["x"].get<double>(), m["ownX"].get<double>(), kPlaceSlack);
    } else {
      ASSERT_EQ(tournaments.count(value), 1u);
      rate = rateOf(*tournaments[value], entry);
      at = reads[value];
    }
    EXPECT_NEAR(point["y"].get<double>(), along(m["yTicks"], 100 * rate), kPlaceSlack);
    EXPECT_NEAR(point["x"].get<double>(), along(m["xTicks"], at), kPlaceSlack);
  }
  EXPECT_EQ(own, kEntries);
}

class SweepPageOnScreens : public SweepPageInBrowser,
                           public ::testing::WithParamInterface<Viewport> {};

TEST_P(SweepPageOnScreens, FitsTheScreenWithTheChartLegibleAndItsLabelsApart) {
  const Viewport viewport = GetParam();
  nlohmann::json m;
  ASSERT_NO_FATAL_FAILURE(page_fixture::measure(page, viewport, kLayoutScript, m));
  EXPECT_EQ(m["innerWidth"], viewport.width);
  EXPECT_LE(m["scrollWidth"].get<double>(), m["innerWidth"].get<double>())
      << "the page scrolls sideways";
  const nlohmann::json& chart = m["chart"];
  EXPECT_GE(chart["left"].get<double>(), 0);
  EXPECT_LE(chart["right"].get<double>(), viewport.width + kLayoutSlack);
  EXPECT_NEAR(chart["height"].get<double>() / chart["width"].get<double>(), 380.0 / 760.0, 0.01)
      << "the chart lost its shape";
  EXPECT_EQ(m["table"]["overflow"], "auto");
  EXPECT_LE(m["table"]["right"].get<double>(), viewport.width + kLayoutSlack);
  for (const nlohmann::json& item : m["key"]) {
    EXPECT_LE(item["right"].get<double>(), viewport.width + kLayoutSlack);
  }
  // The labels shown stand apart along their axis and can be read.
  const auto apart = [&](const char* which, const char* from, const char* to) {
    const nlohmann::json& labels = m[which];
    for (size_t i = 0; i < labels.size(); ++i) {
      for (size_t j = i + 1; j < labels.size(); ++j) {
        const bool before = labels[i][to].get<double>() <= labels[j][from].get<double>();
        const bool after = labels[j][to].get<double>() <= labels[i][from].get<double>();
        EXPECT_TRUE(before || after) << which << " " << i << " and " << j << " overlap";
      }
    }
  };
  ASSERT_GE(m["xLabels"].size(), 3u);
  ASSERT_GE(m["yLabels"].size(), 3u);
  apart("xLabels", "left", "right");
  apart("yLabels", "top", "bottom");
  apart("lineLabels", "top", "bottom");
  for (const char* labels : {"xLabels", "yLabels", "lineLabels"}) {
    for (const nlohmann::json& label : m[labels]) {
      EXPECT_GE(label["height"].get<double>(), kMinLabelHeight) << labels << " too small to read";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SweepPageOnScreens,
                         ::testing::Values(headless_chromium::kPhone, headless_chromium::kDesktop),
                         [](const ::testing::TestParamInfo<Viewport>& info) {
                           return std::string(info.param.mobile ? "Phone" : "Desktop");
                         });

}  // namespace
