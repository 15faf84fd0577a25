// Cost compilation: cost strings to element codes.
#include "catalogue/cost_compiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalogue/elements.h"
#include "catalogue/skill_table.h"
#include "catalogue_fixture.h"
#include "catalogue_test_support.h"

namespace {

using CostCompiler = CatalogueTest;

void loadAndCompile(Catalogue& cat, const std::string& body) {
  std::string error;
  ASSERT_TRUE(loadText(cat, catalogue(body), error)) << error;
  compileCosts(cat);
}

TEST_F(CostCompiler, TokensCompileToTheirElementCodes) {
  loadAndCompile(cat, skill("剣", "<cost>火水</cost><cost>地風</cost>"));
  EXPECT_EQ(SkillTable[0].costCodes[0][0], Fire);
  EXPECT_EQ(SkillTable[0].costCodes[0][1], Water);
  EXPECT_EQ(SkillTable[0].costCodes[1][0], Earth);
  EXPECT_EQ(SkillTable[0].costCodes[1][1], Wind);
}

// Each of the six names compiles to its own code, the one whose name the
// status block shows for it: a table out of order would swap elements.
TEST_F(CostCompiler, EachElementNameCompilesToTheCodeThatNamesIt) {
  const struct {
    const char* name;
    Element code;
  } kNames[] = {{"剣", Sword}, {"火", Fire}, {"水", Water},
                {"地", Earth}, {"風", Wind}, {"白", White}};
  std::string body;
  for (const auto& n : kNames) body += skill(n.name, std::string("<cost>") + n.name + "</cost>");
  loadAndCompile(cat, body);
  for (int i = 0; i < kElementCount; ++i) {
    SCOPED_TRACE(kNames[i].name);
    const int32_t code = SkillTable[i].costCodes[0][0];
    EXPECT_EQ(code, kNames[i].code);
    EXPECT_STREQ(ElementNames[code], SkillTable[i].cost[0]);
  }
}

TEST_F(CostCompiler, UnfilledEntriesReadAsSword) {
  // One cost with one token: its second entry and the whole second cost stay 0.
  loadAndCompile(cat,
                 skill("剣", "<level>2</level><cost>火</cost>") + skill("火", "<level>1</level>"));
  EXPECT_EQ(SkillTable[0].costCodes[0][0], Fire);
  EXPECT_EQ(SkillTable[0].costCodes[0][1], Sword);
  EXPECT_EQ(SkillTable[0].costCodes[1][0], Sword);
  EXPECT_EQ(SkillTable[0].costCodes[1][1], Sword);
  EXPECT_EQ(SkillTable[1].costCodes[0][0], Sword);
}

TEST_F(CostCompiler, ATokenThatNamesNoElementLeavesZero) {
  loadAndCompile(cat, skill("剣", "<cost>AB水</cost><cost>竜</cost>"));
  EXPECT_EQ(SkillTable[0].costCodes[0][0], 0);  // "AB"
  EXPECT_EQ(SkillTable[0].costCodes[0][1], Water);
  EXPECT_EQ(SkillTable[0].costCodes[1][0], 0);  // 竜 is no element
}

TEST_F(CostCompiler, AnOddTrailingByteNamesNothing) {
  // "A火": tokens "A" + first byte of 火, then the second byte with the NUL.
  loadAndCompile(cat, skill("剣", "<cost>A火</cost>"));
  EXPECT_EQ(SkillTable[0].costCodes[0][0], 0);
  EXPECT_EQ(SkillTable[0].costCodes[0][1], 0);
}

TEST_F(CostCompiler, ALongestCostWritesFiftyEntries) {
  std::string fires;
  for (int i = 0; i < 49; ++i) fires += "火";
  loadAndCompile(cat, skill("剣", "<cost>" + fires + "A</cost>"));
  for (int j = 0; j < 49; ++j) EXPECT_EQ(SkillTable[0].costCodes[0][j], Fire) << j;
  EXPECT_EQ(SkillTable[0].costCodes[0][49], 0);
  EXPECT_EQ(SkillTable[0].costCodes[0][50], 0);
}

TEST_F(CostCompiler, NothingIsCompiledWithoutSkills) {
  setSkillDefaults(cat);
  std::strcpy(SkillTable[0].cost[0], "\x89\xCE");  // 火, but skillCount is 0
  compileCosts(cat);
  EXPECT_EQ(SkillTable[0].costCodes[0][0], 0);
}

}  // namespace
