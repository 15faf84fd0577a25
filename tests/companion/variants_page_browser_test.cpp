// The pages of ablate and compare in headless Chromium: battle-lab writes
// the JSON and report turns it into a page; the DOM after scripts holds a
// bar a skill with its interval, most valuable first, the never-used skill
// marked, each entry's and pair's change with the significant ones marked
// and the commands that replay the example matches; the screenshot shows
// the colours of a rise and of a fall.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "companion/variants/skill_setting.h"
#include "dom_elements.h"
#include "headless_chromium.h"
#include "page_fixture.h"
#include "png_pixels.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

constexpr int kWindowWidth = 1300;
constexpr int kWindowHeight = 1600;
constexpr size_t kMinColourPixels = 200;

// The examples, with a skill the first entry holds but can never use.
void placeFiles(const TempDir& folder, const std::string& name) {
  std::filesystem::create_directory(folder.file(name));
  std::string catalogue = readFile(std::string(EXAMPLES_DIR) + "/Skills.xml");
  catalogue.insert(catalogue.rfind("</skills>"),
                   "<skill><shortname>封</shortname><name>封印</name><maxuse>0</maxuse></skill>\n");
  writeFile(folder.file(name + "/Skills.xml"), catalogue);
  std::string roster = readFile(std::string(EXAMPLES_DIR) + "/chara.txt");
  const std::string fist = shiftJisText("拳");
  roster.insert(roster.find(fist) + fist.size(), shiftJisText("封"));
  writeFile(folder.file(name + "/chara.txt"), roster);
}

std::vector<DomElement> withAttribute(const std::string& html, const std::string& tag,
                                      const std::string& attribute) {
  std::vector<DomElement> found;
  for (const DomElement& element : domElements(html, tag)) {
    if (element.has(attribute)) found.push_back(element);
  }
  return found;
}

// "0.452000" as a number.
double number(const std::string& text) { return std::stod(text); }

class AblationPageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WHERE_CHROMIUM_CANNOT_START();
    placeFiles(folder, "files");
    page = page_fixture::writeFiguresPage(
        folder, "ablate --folder files --entry 1 --seed 7 --matches 60 --quiet", "a.json");
    ASSERT_FALSE(page.empty());
  }
  TempDir folder;
  std::string page;
};

TEST_F(AblationPageInBrowser, DrawsEachSkillsWorthWithItsIntervalMostValuableFirst) {
  std::string dom;
  ASSERT_NO_FATAL_FAILURE(page_fixture::loadDom(page, dom));
  const std::vector<DomElement> bars = withAttribute(dom, "rect", "data-worth");
  ASSERT_EQ(bars.size(), 9u);
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(bars[i]["data-skill"]);
    EXPECT_LE(number(bars[i]["data-low"]), number(bars[i]["data-worth"]));
    EXPECT_GE(number(bars[i]["data-high"]), number(bars[i]["data-worth"]));
    if (i > 0) {
      EXPECT_GE(number(bars[i - 1]["data-worth"]), number(bars[i]["data-worth"]));
    }
  }
  // The table lists the same skills in the same order.
  const std::vector<DomElement> rows = withAttribute(dom, "tr", "data-skill");
  ASSERT_EQ(rows.size(), bars.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]["data-skill"], bars[i]["data-skill"]);
  // The sealed skill is never used: worth exactly 0, no width, in grey,
  // marked in the table.
  const auto sealed = std::find_if(bars.begin(), bars.end(),
                                   [](const DomElement& bar) { return bar["data-skill"] == "26"; });
  ASSERT_NE(sealed, bars.end());
  EXPECT_EQ((*sealed)["data-worth"], "0.000000");
  EXPECT_EQ((*sealed)["data-low"], "0.000000");
  EXPECT_EQ((*sealed)["data-high"], "0.000000");
  EXPECT_EQ((*sealed)["fill"], "#9e9e9e");
  EXPECT_NE(dom.find("<tr data-skill=\"26\" class=\"never-used\">"), std::string::npos);
  EXPECT_NE(dom.find("never used</td>"), std::string::npos);
  // The strongest skill's interval excludes 0: marked.
  EXPECT_EQ(rows[0]["class"], "significant");
  EXPECT_NE(dom.find("<dd id=\"seed\">7</dd>"), std::string::npos);
  EXPECT_NE(dom.find("Win rate with its whole list: "), std::string::npos);
  // The matches of the whole list replay from the folder.
  const std::vector<DomElement> examples = withAttribute(dom, "li", "data-kind");
  EXPECT_GE(examples.size(), 6u);
  EXPECT_NE(dom.find("<code class=\"replay\">battle-lab replay --seed 7 --pair 1,2</code>"),
            std::string::npos);
}

TEST_F(AblationPageInBrowser, ScreenshotShowsARiseAndAFall) {
  PngPixels pixels;
  ASSERT_NO_FATAL_FAILURE(
      page_fixture::screenshot(page, folder.file("a.png"), kWindowWidth, kWindowHeight, pixels));
  EXPECT_GE(pixels.count(0x1a, 0x98, 0x50), kMinColourPixels);  // a skill worth something
  EXPECT_GE(pixels.count(0xd7, 0x30, 0x27), kMinColourPixels);  // one that costs the entry
}

class ComparisonPageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WHERE_CHROMIUM_CANNOT_START();
    placeFiles(folder, "base");
    placeFiles(folder, "new");
    // 爆 much weaker in the new version.
    std::string catalogue = readFile(folder.file("new/Skills.xml"));
    const size_t skill = catalogue.find("<shortname>爆</shortname>");
    const size_t damage = catalogue.find("<damage>", skill);
    catalogue.replace(damage, catalogue.find("</damage>", damage) - damage, "<damage>5");
    writeFile(folder.file("new/Skills.xml"), catalogue);
    page = page_fixture::writeFiguresPage(folder, "compare base new --seed 11 --matches 80 --quiet",
                                          "c.json");
    ASSERT_FALSE(page.empty());
  }
  TempDir folder;
  std::string page;
};

TEST_F(ComparisonPageInBrowser, ShowsEveryChangeWithTheSignificantOnesMarked) {
  std::string dom;
  ASSERT_NO_FATAL_FAILURE(page_fixture::loadDom(page, dom));
  const std::vector<DomElement> entries = withAttribute(dom, "tr", "data-entry");
  ASSERT_EQ(entries.size(), 4u);
  // Ren loses most of its matches' damage: a fall beyond the noise.
  EXPECT_EQ(entries[0]["class"], "significant");
  const std::vector<DomElement> changes = withAttribute(dom, "td", "data-change");
  ASSERT_EQ(changes.size(), 4u + 12u * 2u);
  EXPECT_LT(number(changes[0]["data-change"]), 0);
  EXPECT_NE(changes[0]["style"].find("background:#fbd5d0"), std::string::npos);
  EXPECT_EQ(withAttribute(dom, "tr", "data-pair").size(), 12u);
  // Pairs that do not hold Ren play the same matches: no change at all.
  EXPECT_NE(dom.find("<tr data-pair=\"2,3\"><td>2</td><td>3</td>"), std::string::npos);
  EXPECT_NE(dom.find("+0.0 [+0.0, +0.0]"), std::string::npos);
  // The example matches replay in either folder; the summary starts with Ren.
  EXPECT_NE(dom.find("battle-lab replay --folder base --seed "), std::string::npos);
  EXPECT_NE(dom.find("battle-lab replay --folder new --seed "), std::string::npos);
  const std::vector<DomElement> moved = domElements(dom, "li");
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved[0]["data-entry"], "1");
  for (const char* id : {"base-catalogue-sha256", "new-catalogue-sha256", "base-roster-sha256",
                         "new-roster-sha256"}) {
    EXPECT_NE(dom.find(std::string("id=\"") + id + "\">"), std::string::npos) << id;
  }
}

TEST_F(ComparisonPageInBrowser, ScreenshotShowsTheMarkedChanges) {
  PngPixels pixels;
  ASSERT_NO_FATAL_FAILURE(
      page_fixture::screenshot(page, folder.file("c.png"), kWindowWidth, kWindowHeight, pixels));
  EXPECT_GE(pixels.count(0xfb, 0xd5, 0xd0), kMinColourPixels);  // a fall
  EXPECT_GE(pixels.count(0xd9, 0xf0, 0xd3), kMinColourPixels);  // a rise
}

}  // namespace
