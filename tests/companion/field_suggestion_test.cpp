// The "did you mean" of check: the nearest field name within two edits,
// none for a name that is not near one.

#include "companion/text/field_suggestion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FieldSuggestion, CountsInsertionsDeletionsAndSubstitutions) {
  EXPECT_EQ(editDistance("speed", "speed"), 0u);
  EXPECT_EQ(editDistance("sped", "speed"), 1u);
  EXPECT_EQ(editDistance("speeed", "speed"), 1u);
  EXPECT_EQ(editDistance("spead", "speed"), 1u);
  EXPECT_EQ(editDistance("", "keep"), 4u);
  EXPECT_EQ(editDistance("kitten", "sitting"), 3u);
}

TEST(FieldSuggestion, NamesTheNearestFieldOrNone) {
  const struct {
    const char* name;
    const char* suggestion;
  } cases[] = {
      {"sped", "speed"},
      {"Speed", "speed"},
      {"optionelement", "option_element"},
      {"shortnme", "shortname"},
      {"skil", "skill"},
      {"dammage", "damage"},
      {"colour", ""},
      {"x", ""},
      {"ab", ""},
      {"a_very_long_element_name_indeed", ""},
  };
  for (const auto& row : cases) EXPECT_EQ(nearestFieldName(row.name), row.suggestion) << row.name;
}

}  // namespace
