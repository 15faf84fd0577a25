// Inputs found by fuzzing the skill file reader, each the smallest that
// showed the fault.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../fuzz/reader_invariants.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "catalogue/skill_table.h"
#include "catalogue_fixture.h"

namespace {

using CatalogueRobustness = CatalogueTest;

bool load(Catalogue& cat, const std::string& bytes, std::string& error) {
  setSkillDefaults(cat);
  return loadSkillsFromMemory(bytes.data(), bytes.size(), "Skills.xml", cat, error);
}

// The check that the last skill has a shortname runs after the parse has
// ended. It used to ask the parser's locator for the line then, when the
// parser no longer has a current reader, and crashed inside Xerces.
TEST_F(CatalogueRobustness, LastSkillWithoutShortnameIsRejectedAfterTheParse) {
  std::string error;
  EXPECT_FALSE(load(cat, "<skill/>", error));
  EXPECT_EQ(error.rfind("Skills.xml: line 1, column 9: skill 1 ", 0), 0u) << error;
  EXPECT_NE(error.find("has no shortname"), std::string::npos) << error;
}

// The same check after a skill that was complete: the fault names the
// second skill and still carries a line.
TEST_F(CatalogueRobustness, SecondSkillWithoutShortnameNamesItsLine) {
  std::string error;
  EXPECT_FALSE(
      load(cat, "<s><skill><shortname>\xE7\x82\x8E</shortname></skill>\n<skill/></s>", error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_NE(error.find("skill 2"), std::string::npos) << error;
}

// The check the fuzzers and the replay make on every accepted catalogue
// sees a table that would send skills to the wrong shortname.
TEST_F(CatalogueRobustness, InvariantCheckSeesAShiftedShortnameIndex) {
  std::string error;
  ASSERT_TRUE(load(cat,
                   "<s><skill><shortname>\xE7\x82\x8E</shortname></skill>"
                   "<skill><shortname>ab</shortname></skill></s>",
                   error))
      << error;
  EXPECT_EQ(reader_invariants::catalogueFault(cat), "");
  ShortnameIndex[2] = 'x';
  EXPECT_EQ(reader_invariants::catalogueFault(cat),
            "skill 1: shortname not at its place in the index");
  std::memset(SkillTable[0].name, 'n', kTextSize);
  EXPECT_EQ(reader_invariants::catalogueFault(cat), "skill 0: unterminated name");
}

}  // namespace
