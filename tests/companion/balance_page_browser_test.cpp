// The page of a balance search in headless Chromium: battle-lab balance
// writes the JSON and report turns it into a page. The DOM after scripts
// holds a point per candidate where the axes' ticks put its figures, the
// best marked, the band drawn; each entry's rate and interval before and
// after on both sets of seeds, where the rate axis puts them, the band
// shaded; the values and rates as tables; names escaped. On a phone and on
// a desktop the page is no wider than the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dom_elements.h"
#include "headless_chromium.h"
#include "page_fixture.h"
#include "test_support.h"

namespace {

using headless_chromium::Viewport;
using nlohmann::json;
using test_support::TempDir;
using test_support::writeFile;

// Positions are written to two decimals.
constexpr double kPositionSlack = 0.02;
// Figures in data- attributes are written to six.
constexpr double kFigureSlack = 1e-6;
constexpr double kLayoutSlack = 1;

// The two fields of the examples: the search ends without reaching the band.
constexpr const char* kExampleBalance =
    "balance --seed 2 --matches 6 --vary 雨.damage=0..20 --vary 岩.damage=5..30 -q";

// Two entries, one skill each, one named with HTML in it: the search
// reaches the band.
constexpr const char* kCrossingCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<skills>
  <skill><level>1</level><shortname>火</shortname><name>A</name><cost>火</cost><speed>10</speed><damage>30</damage></skill>
  <skill><level>1</level><shortname>水</shortname><name>B</name><cost>水</cost><speed>5</speed><damage>15</damage></skill>
</skills>
)";
constexpr const char* kCrossingBalance =
    "balance --seed 3 --matches 20 --band 7 --vary 火.damage=1..40 -q";

double number(const std::string& text) { return std::stod(text); }

// Plays the balance run in a folder of its own and writes its page.
struct PlayedPage {
  TempDir folder;
  json figures;
  std::string page;

  bool play(const std::string& arguments) {
    page = page_fixture::writeFiguresPage(folder, arguments, "b.json", figures);
    return !page.empty();
  }
};

// The elements of tag whose class is cls.
std::vector<DomElement> ofClass(const std::string& html, const std::string& tag,
                                const std::string& cls) {
  std::vector<DomElement> found;
  for (const DomElement& e : domElements(html, tag)) {
    if (e["class"] == cls) found.push_back(e);
  }
  return found;
}

// The text of the svg of that id.
std::string svgOf(const std::string& dom, const std::string& id) {
  const size_t start = dom.find("<svg id=\"" + id + "\"");
  if (start == std::string::npos) return "";
  return dom.substr(start, dom.find("</svg>", start) - start);
}

// Where an axis puts a value, from its first and last ticks: the value in
// data-value, the position in attribute.
struct TickScale {
  double value0 = 0, position0 = 0, value1 = 1, position1 = 1;

  TickScale(const std::vector<DomElement>& ticks, const std::string& attribute) {
    EXPECT_GE(ticks.size(), 2u);
    if (ticks.size() < 2) return;
    value0 = number(ticks.front()["data-value"]);
    position0 = number(ticks.front()[attribute]);
    value1 = number(ticks.back()["data-value"]);
    position1 = number(ticks.back()[attribute]);
  }
  double operator()(double value) const {
    return position0 + (value - value0) * (position1 - position0) / (value1 - value0);
  }
};

class BalancePageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WHERE_CHROMIUM_CANNOT_START();
    test_support::placeExamples(played.folder);
    ASSERT_TRUE(played.play(kExampleBalance));
    ASSERT_NO_FATAL_FAILURE(page_fixture::loadDom(played.page, dom));
  }
  PlayedPage played;
  std::string dom;
};

TEST_F(BalancePageInBrowser, DrawsAPointPerCandidateWithTheBestAndTheBand) {
  const json& f = played.figures;
  const std::string chart = svgOf(dom, "search-chart");
  ASSERT_FALSE(chart.empty());
  const TickScale x(ofClass(chart, "line", "x-tick"), "x1");
  const TickScale y(ofClass(chart, "line", "y-tick"), "y1");
  const std::vector<DomElement> points = ofClass(chart, "circle", "step-largest");
  const std::vector<DomElement> spreads = ofClass(chart, "rect", "step-spread");
  ASSERT_EQ(points.size(), f["steps"].size());
  ASSERT_EQ(spreads.size(), f["steps"].size());
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const json& step = f["steps"][i];
    const double spent = step["matches_spent"];
    EXPECT_EQ(points[i]["data-matches-spent"],
              std::to_string(step["matches_spent"].get<uint64_t>()));
    EXPECT_NEAR(number(points[i]["data-largest"]), step["largest"].get<double>(), kFigureSlack);
    EXPECT_NEAR(number(points[i]["cx"]), x(spent), kPositionSlack);
    EXPECT_NEAR(number(points[i]["cy"]), y(step["largest"]), kPositionSlack);
    const double side = number(spreads[i]["width"]);
    EXPECT_NEAR(number(spreads[i]["x"]) + side / 2, x(spent), kPositionSlack);
    EXPECT_NEAR(number(spreads[i]["y"]) + side / 2, y(step["spread"]), kPositionSlack);
  }
  // The best is ringed where its point is; the band is a line at its height.
  const std::vector<DomElement> best = domElements(chart, "circle");
  const auto ring = std::find_if(best.begin(), best.end(),
                                 [](const DomElement& e) { return e["id"] == "best-mark"; });
  ASSERT_NE(ring, best.end());
  const size_t bestStep = f["best"];
  EXPECT_EQ((*ring)["data-step"], std::to_string(bestStep));
  EXPECT_EQ((*ring)["cx"], points[bestStep]["cx"]);
  EXPECT_EQ((*ring)["cy"], points[bestStep]["cy"]);
  const std::vector<DomElement> lines = domElements(chart, "line");
  const auto band = std::find_if(lines.begin(), lines.end(),
                                 [](const DomElement& e) { return e["id"] == "band-line"; });
  ASSERT_NE(band, lines.end());
  EXPECT_NEAR(number((*band)["y1"]), y(f["band"]), kPositionSlack);
  // The ticks are round: multiples of a step of 1, 2 or 5 times a power of ten.
  for (const char* cls : {"x-tick", "y-tick"}) {
    const std::vector<DomElement> ticks = ofClass(chart, "line", cls);
    const int64_t step = std::stoll(ticks[1]["data-value"]) - std::stoll(ticks[0]["data-value"]);
    int64_t mantissa = step;
    while (mantissa % 10 == 0) mantissa /= 10;
    EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5) << cls << " step " << step;
  }
  EXPECT_NE(dom.find("<dd id=\"stop\" data-stop=\"no_move\">"), std::string::npos);
  EXPECT_NE(dom.find("<dd id=\"candidates\">" + std::to_string(f["steps"].size()) + "</dd>"),
            std::string::npos);
}

TEST_F(BalancePageInBrowser, DrawsEveryEntryBeforeAndAfterOnBothSeeds) {
  const json& f = played.figures;
  const double band = f["band"];
  const struct {
    const char* chart;
    const char* before;
    const char* after;
  } charts[] = {{"rates-search", "before", "after"},
                {"rates-confirmed", "before_confirmed", "after_confirmed"}};
  for (const auto& c : charts) {
    SCOPED_TRACE(c.chart);
    const std::string chart = svgOf(dom, c.chart);
    ASSERT_FALSE(chart.empty());
    const TickScale x(ofClass(chart, "line", "rate-tick"), "x1");
    // The band is shaded round 50 %.
    const std::vector<DomElement> shade = ofClass(chart, "rect", "band");
    ASSERT_EQ(shade.size(), 1u);
    EXPECT_NEAR(number(shade[0]["x"]), x(50 - band), kPositionSlack);
    EXPECT_NEAR(number(shade[0]["x"]) + number(shade[0]["width"]), x(50 + band),
                2 * kPositionSlack);
    const std::vector<DomElement> intervals = ofClass(chart, "line", "interval");
    const std::vector<DomElement> befores = ofClass(chart, "circle", "rate-before");
    const std::vector<DomElement> afters = ofClass(chart, "rect", "rate-after");
    const size_t entries = f["before"]["entries"].size();
    ASSERT_EQ(intervals.size(), 2 * entries);
    ASSERT_EQ(befores.size(), entries);
    ASSERT_EQ(afters.size(), entries);
    for (size_t i = 0; i < entries; ++i) {
      for (const bool after : {false, true}) {
        const json& e = f[after ? c.after : c.before]["entries"][i];
        const DomElement& line = intervals[2 * i + (after ? 1 : 0)];
        SCOPED_TRACE(line["data-round"] + " entry " + line["data-entry"]);
        EXPECT_EQ(line["data-round"], after ? c.after : c.before);
        EXPECT_EQ(line["data-entry"], std::to_string(e["entry"].get<uint64_t>()));
        EXPECT_NEAR(number(line["data-rate"]), e["rate"].get<double>(), kFigureSlack);
        EXPECT_NEAR(number(line["x1"]), x(100 * e["low"].get<double>()), kPositionSlack);
        EXPECT_NEAR(number(line["x2"]), x(100 * e["high"].get<double>()), kPositionSlack);
        const double centre = after ? number(afters[i]["x"]) + number(afters[i]["width"]) / 2
                                    : number(befores[i]["cx"]);
        EXPECT_NEAR(centre, x(100 * e["rate"].get<double>()), kPositionSlack);
      }
    }
  }
  // The tables: the values, and every entry's four rates.
  const std::vector<DomElement> catalogue = ofClass(dom, "td", "catalogue");
  const std::vector<DomElement> chosen = ofClass(dom, "td", "chosen");
  ASSERT_EQ(chosen.size(), f["fields"].size());
  for (size_t k = 0; k < chosen.size(); ++k) {
    EXPECT_EQ(catalogue[k].text, std::to_string(f["fields"][k]["catalogue"].get<int64_t>()));
    EXPECT_EQ(chosen[k].text, std::to_string(f["fields"][k]["chosen"].get<int64_t>()));
  }
  const std::string table = dom.substr(dom.find("<table id=\"rates\""));
  std::vector<DomElement> cells;
  for (const DomElement& td : domElements(table, "td")) {
    if (td.has("data-rate")) cells.push_back(td);
  }
  const size_t entries = f["before"]["entries"].size();
  ASSERT_EQ(cells.size(), 4 * entries);
  for (size_t i = 0; i < entries; ++i) {
    size_t k = 0;
    for (const char* round : {"before", "after", "before_confirmed", "after_confirmed"}) {
      EXPECT_NEAR(number(cells[4 * i + k++]["data-rate"]),
                  f[round]["entries"][i]["rate"].get<double>(), kFigureSlack)
          << round << " " << i;
    }
  }
}

TEST(BalancePageNames, EscapedAndTheBandReachedSaidSo) {
  SKIP_WHERE_CHROMIUM_CANNOT_START();
  PlayedPage played;
  writeFile(played.folder.file("Skills.xml"), kCrossingCatalogue);
  writeFile(played.folder.file("chara.txt"),
            "2\n100 1 5 \x89\xCE Al<i>pha&'\n100 1 5 \x90\x85 Beta\n");
  ASSERT_TRUE(played.play(kCrossingBalance));
  ASSERT_EQ(played.figures["stop"], "band");
  std::string dom;
  ASSERT_NO_FATAL_FAILURE(page_fixture::loadDom(played.page, dom));
  EXPECT_TRUE(domElements(dom, "i").empty()) << "a name became markup";
  EXPECT_NE(dom.find("<td class=\"text\">Al&lt;i&gt;pha&amp;'</td>"), std::string::npos);
  EXPECT_NE(dom.find("<dd id=\"stop\" data-stop=\"band\">"), std::string::npos);
  EXPECT_NE(dom.find("data-search-in-band=\"1\""), std::string::npos);
  const size_t last = played.figures["steps"].size() - 1;
  EXPECT_NE(dom.find("<circle id=\"best-mark\" data-step=\"" + std::to_string(last) + "\""),
            std::string::npos);
}

// What the page's layout is, measured in the browser.
const char* kMeasureScript = R"((function(){
  function box(e){var b=e.getBoundingClientRect();return {left:b.left,right:b.right,top:b.top,width:b.width,height:b.height};}
  function all(selector,f){return Array.prototype.map.call(document.querySelectorAll(selector),f);}
  return {
    innerWidth:innerWidth,
    scrollWidth:document.scrollingElement.scrollWidth,
    charts:all('svg.chart',function(e){var b=box(e);b.id=e.id;b.viewWidth=e.viewBox.baseVal.width;b.viewHeight=e.viewBox.baseVal.height;return b;}),
    xLabels:all('#search-chart text.x-label',function(e){var b=box(e);b.shown=getComputedStyle(e).display!='none';return b;}),
    scrollBoxes:all('.scroll',function(e){return {overflow:getComputedStyle(e).overflowX,right:e.getBoundingClientRect().right};})
  };
})())";

class BalancePageLayout : public ::testing::TestWithParam<Viewport> {
 protected:
  void SetUp() override { SKIP_WHERE_CHROMIUM_CANNOT_START(); }
};

TEST_P(BalancePageLayout, FitsTheScreenWithTheChartsInShape) {
  const Viewport viewport = GetParam();
  PlayedPage played;
  test_support::placeExamples(played.folder);
  ASSERT_TRUE(played.play(kExampleBalance));
  json m;
  ASSERT_NO_FATAL_FAILURE(page_fixture::measure(played.page, viewport, kMeasureScript, m));
  EXPECT_EQ(m["innerWidth"], viewport.width);
  EXPECT_LE(m["scrollWidth"].get<double>(), m["innerWidth"].get<double>())
      << "the page scrolls sideways";
  ASSERT_EQ(m["charts"].size(), 3u);
  for (const json& chart : m["charts"]) {
    SCOPED_TRACE(chart["id"].get<std::string>());
    EXPECT_GE(chart["left"].get<double>(), 0);
    EXPECT_LE(chart["right"].get<double>(), viewport.width + kLayoutSlack);
    EXPECT_NEAR(chart["height"].get<double>() / chart["width"].get<double>(),
                chart["viewHeight"].get<double>() / chart["viewWidth"].get<double>(), 0.01)
        << "the chart lost its shape";
  }
  for (const json& box : m["scrollBoxes"]) {
    EXPECT_EQ(box["overflow"], "auto");
    EXPECT_LE(box["right"].get<double>(), viewport.width + kLayoutSlack);
  }
  // The labels shown along the matches spent stand apart.
  double lastRight = -1e9;
  for (const json& label : m["xLabels"]) {
    if (!label["shown"].get<bool>()) continue;
    EXPECT_GT(label["left"].get<double>(), lastRight) << "labels of the matches spent overlap";
    lastRight = label["right"];
  }
  // The confirmation stands beside the search's rates where there is room,
  // below them on a phone.
  const json& search = m["charts"][1];
  const json& confirmed = m["charts"][2];
  ASSERT_EQ(search["id"], "rates-search");
  ASSERT_EQ(confirmed["id"], "rates-confirmed");
  if (viewport.mobile) {
    EXPECT_GE(confirmed["top"].get<double>(),
              search["top"].get<double>() + search["height"].get<double>());
  } else {
    EXPECT_NEAR(confirmed["top"].get<double>(), search["top"].get<double>(), kLayoutSlack);
    EXPECT_GE(confirmed["left"].get<double>(), search["right"].get<double>());
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, BalancePageLayout,
                         ::testing::Values(headless_chromium::kPhone, headless_chromium::kDesktop),
                         [](const ::testing::TestParamInfo<Viewport>& info) {
                           return std::string(info.param.mobile ? "Phone" : "Desktop");
                         });

}  // namespace
