// The tournament page in headless Chromium: battle-lab report writes it from
// the hand-written fixture; the DOM after scripts holds the ranking in
// order, both heat maps, the facts, each pair's example matches, the skill
// table sorted as the address asks with what its win rate when used means,
// and each holder's figures; the screenshot shows the heat maps' colours and
// their key.

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dom_elements.h"
#include "headless_chromium.h"
#include "page_fixture.h"
#include "png_pixels.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;

// The values of one attribute over the elements of a tag, in page order.
std::vector<std::string> attributeValues(const std::string& html, const std::string& tag,
                                         const std::string& attribute) {
  std::vector<std::string> values;
  for (const DomElement& element : domElements(html, tag)) {
    if (element.has(attribute)) values.push_back(element[attribute]);
  }
  return values;
}

class TournamentPageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WHERE_CHROMIUM_CANNOT_START();
    page = page_fixture::writePage(
        folder, std::string("report '") + COMPANION_FIXTURES_DIR + "/tournament.json'",
        "tournament.html");
    ASSERT_FALSE(page.empty());
  }
  TempDir folder;
  std::string page;
};

TEST_F(TournamentPageInBrowser, ShowsRankingHeatMapsFactsAndSortedSkills) {
  std::string dom;
  ASSERT_NO_FATAL_FAILURE(page_fixture::loadDom(page, dom, "sort=skill"));
  EXPECT_EQ(attributeValues(dom, "tr", "data-entry"), (std::vector<std::string>{"1", "3", "2"}));
  EXPECT_NE(dom.find("<td class=\"text\">火炎剣士レン</td>"), std::string::npos);
  // The name that looks like markup stays text.
  EXPECT_NE(dom.find("&lt;b&gt;Tom &amp; \"Jerry\"&lt;/b&gt;"), std::string::npos);
  EXPECT_EQ(dom.find("<b>Tom"), std::string::npos);
  EXPECT_NE(dom.find("77.5 % [62.5, 87.7]"), std::string::npos);
  EXPECT_NE(dom.find("<dd id=\"seed\">4294967290</dd>"), std::string::npos);
  EXPECT_NE(dom.find("<dd id=\"total-matches\">60</dd>"), std::string::npos);
  EXPECT_NE(dom.find("5b1e0c3d8f2a4e6b9c7d0a1f2e3b4c5d6e7f8091a2b3c4d5e6f708192a3b4c5d"),
            std::string::npos);
  EXPECT_NE(dom.find("battle-lab replay --seed 4294967290 --pair 2,3"), std::string::npos);
  // Each pair's example matches, by kind, as the commands that replay them:
  // the bounded match 7 of 2,3 wrapped round to seed 1.
  const std::vector<DomElement> examples = domElements(dom, "div");
  size_t kinds = 0;
  for (const DomElement& example : examples) kinds += example.has("data-kind") ? 1 : 0;
  EXPECT_EQ(kinds, 14u);
  EXPECT_NE(dom.find("<div class=\"example\" data-kind=\"bounded\" data-match=\"7\">stopped by a "
                     "bound (match 7, 12 turns): <code class=\"replay\">battle-lab replay --seed 1 "
                     "--pair 2,3</code></div>"),
            std::string::npos);
  // What win rate when used is, and each holder's own figures of its skills.
  EXPECT_NE(dom.find("It is not what the skill is worth"), std::string::npos);
  EXPECT_NE(dom.find("battle-lab ablate --entry I"), std::string::npos);
  EXPECT_EQ(attributeValues(dom, "tr", "data-entry-skill"),
            (std::vector<std::string>{"1,1", "2,2", "3,1", "3,3"}));
  EXPECT_NE(dom.find("<tr data-entry-skill=\"3,3\" class=\"never-used\">"), std::string::npos);
  // Six cells in each map; the row 2 as first side against 1 won none.
  const size_t first = dom.find("id=\"heat-first\"");
  const size_t second = dom.find("id=\"heat-second\"");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  const std::string firstMap = dom.substr(first, second - first);
  const std::string secondMap = dom.substr(second, dom.find("</table>", second) - second);
  EXPECT_EQ(attributeValues(firstMap, "td", "data-rate").size(), 6u);
  EXPECT_EQ(attributeValues(secondMap, "td", "data-rate").size(), 6u);
  EXPECT_NE(firstMap.find("data-row=\"2\" data-col=\"1\" data-rate=\"0.000000\""),
            std::string::npos);
  EXPECT_NE(secondMap.find("data-row=\"3\" data-col=\"1\" data-rate=\"0.300000\""),
            std::string::npos);
  // Sorted by the skill column, highest first, by the page's script.
  EXPECT_EQ(attributeValues(dom, "tr", "data-skill"), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_NE(dom.find("data-key=\"skill\" data-numeric=\"\" data-sorted=\"descending\""),
            std::string::npos);

  ASSERT_NO_FATAL_FAILURE(page_fixture::loadDom(page, dom, "sort=cure-per-use"));
  EXPECT_EQ(attributeValues(dom, "tr", "data-skill"), (std::vector<std::string>{"2", "1", "3"}));
}

// The heat maps' cells and key as drawn, with the key scrolled into view:
// the boxes of the cells of rates 0, one half and 1, of the key's swatches
// of those rates, and the key's labels.
const char* kHeatBoxesScript = R"((function(){
  document.getElementById('heat-key').scrollIntoView();
  function box(e){var r=e.getBoundingClientRect();return [r.left,r.top,r.width,r.height];}
  function boxes(selector){return Array.prototype.map.call(document.querySelectorAll(selector),box);}
  var rates={};
  ['0','0.5','1'].forEach(function(r){
    var fixed=parseFloat(r).toFixed(6), key=parseFloat(r).toFixed(1);
    rates[r]={cells:boxes('table.heat td[data-rate="'+fixed+'"]'),key:boxes('#heat-key span[data-rate="'+key+'"]')};
  });
  return {rates:rates,labels:Array.prototype.map.call(document.querySelectorAll('#heat-key .key-labels span'),function(e){return e.textContent;})};
})())";

// The ends and the middle of ColorBrewer's PuOr scale: orange for a rate of
// 0, white at one half, purple for 1.
struct RateColour {
  const char* rate;
  unsigned char red, green, blue;
  size_t cells;  // the fixture's cells of that rate, in both maps
};

TEST_F(TournamentPageInBrowser, ScreenshotShowsTheHeatColoursAndTheirKey) {
  nlohmann::json drawn;
  PngPixels pixels;
  ASSERT_NO_FATAL_FAILURE(page_fixture::measureAndScreenshot(
      page, kHeatBoxesScript, drawn, folder.file("tournament.png"), pixels));
  EXPECT_EQ(drawn["labels"], nlohmann::json::array({"0 %", "50 %", "100 %"}));
  for (const RateColour& c :
       {RateColour{"0", 0x7f, 0x3b, 0x08, 2}, RateColour{"0.5", 0xf7, 0xf7, 0xf7, 2},
        RateColour{"1", 0x2d, 0x00, 0x4b, 2}}) {
    SCOPED_TRACE(std::string("rate ") + c.rate);
    const nlohmann::json& boxes = drawn["rates"][c.rate];
    ASSERT_EQ(boxes["cells"].size(), c.cells);
    for (const nlohmann::json& cell : boxes["cells"]) {
      const PixelBox box = page_fixture::inside(cell);
      ASSERT_GT(box.width * box.height, 0);
      // Most of a cell is its colour; its percentage is written on it.
      EXPECT_GE(pixels.countIn(box, c.red, c.green, c.blue) * 2,
                static_cast<size_t>(box.width * box.height));
    }
    ASSERT_EQ(boxes["key"].size(), 1u);
    const PixelBox swatch = page_fixture::inside(boxes["key"][0]);
    ASSERT_GT(swatch.width * swatch.height, 0);
    EXPECT_EQ(pixels.countIn(swatch, c.red, c.green, c.blue),
              static_cast<size_t>(swatch.width * swatch.height));
  }
}

// A real tournament, not a fixture: the example roster played in two
// shards, merged, and the merge's page opened. Every entry, every ordered
// pair and every skill of the merged JSON is on the page.
TEST(MergedTournamentPageInBrowser, ShowsEveryEntryPairAndSkillOfTheMerge) {
  SKIP_WHERE_CHROMIUM_CANNOT_START();
  TempDir folder;
  const std::string lab = std::string("'") + BATTLE_LAB_PROGRAM + "' ";
  const std::string play = lab + "tournament --quiet --folder '" + EXAMPLES_DIR +
                           "' --matches 30 --seed 4294967280 --jobs 2 --json '";
  for (const char* shard : {"1", "2"}) {
    const std::string command = play + folder.file(std::string("shard-") + shard + ".json") +
                                "' --shard " + shard + "/2 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  const std::string merged = folder.file("merged.json");
  ASSERT_EQ(std::system((lab + "merge '" + folder.file("shard-1.json") + "' '" +
                         folder.file("shard-2.json") + "' --json '" + merged + "' >/dev/null")
                            .c_str()),
            0);
  const std::string page =
      page_fixture::writePage(folder, "report '" + merged + "'", "merged.html");
  ASSERT_FALSE(page.empty());
  const nlohmann::json tournament = nlohmann::json::parse(readFile(merged));

  std::string dom;
  ASSERT_NO_FATAL_FAILURE(page_fixture::loadDom(page, dom));
  const size_t entries = tournament["entries"].size();
  ASSERT_GE(entries, 2u);
  EXPECT_EQ(attributeValues(dom, "tr", "data-entry").size(), entries);
  for (const auto& entry : tournament["entries"]) {
    EXPECT_NE(dom.find(entry["name"].get<std::string>()), std::string::npos) << entry["name"];
  }
  EXPECT_NE(dom.find("<dd id=\"seed\">4294967280</dd>"), std::string::npos);
  const uint64_t total = 30 * entries * (entries - 1);
  EXPECT_NE(dom.find("<dd id=\"total-matches\">" + std::to_string(total) + "</dd>"),
            std::string::npos);
  EXPECT_NE(dom.find(tournament["catalogue_sha256"].get<std::string>()), std::string::npos);
  const size_t first = dom.find("id=\"heat-first\"");
  const size_t second = dom.find("id=\"heat-second\"");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(attributeValues(dom.substr(first, second - first), "td", "data-rate").size(),
            entries * (entries - 1));
  EXPECT_EQ(attributeValues(dom, "tr", "data-skill").size(), tournament["skills"].size());
}

}  // namespace
