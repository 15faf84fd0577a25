#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/skill_reader.h"
#include "catalogue/skill_table.h"
#include "catalogue_test_support.h"

namespace {

// Counts the skill start tags ("<skill>" or "<skill " with attributes) of a
// file. The tag name is ASCII, so this works on UTF-8 and Shift_JIS alike.
int countSkillStartTags(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int count = 0;
  for (size_t at = text.find("<skill"); at != std::string::npos; at = text.find("<skill", at + 1)) {
    const char next = text[at + 6];
    if (next == '>' || next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '/') {
      ++count;
    }
  }
  return count;
}

class GoldenCatalogue : public testing::TestWithParam<int> {};

// The six reference catalogues (1-3 UTF-8, 4-6 Shift_JIS) all load, each
// with one record per skill start tag.
TEST_P(GoldenCatalogue, LoadsWithOneRecordPerSkillTag) {
  const std::string path =
      fixturePath("golden/match-" + std::to_string(GetParam()) + "/Skills.xml");
  const int expected = countSkillStartTags(path);
  ASSERT_GT(expected, 0);
  auto cat = std::make_unique<Catalogue>();
  setSkillDefaults(*cat);
  std::string error;
  ASSERT_TRUE(loadSkills(path, *cat, error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(cat->skillCount, expected);
  // Every skill gave the ShortnameIndex its two bytes.
  EXPECT_EQ(std::string(cat->ShortnameIndex).size(), static_cast<size_t>(2 * expected));
}

INSTANTIATE_TEST_SUITE_P(Matches, GoldenCatalogue, testing::Range(1, 7));

}  // namespace
