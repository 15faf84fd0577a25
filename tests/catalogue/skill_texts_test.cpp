// The texts a use reads, compiled once per catalogue: a special names its
// kind and option_element its element only as a whole text; the keys of
// buff and debuff and the tokens of getskill are the two-byte tokens at even
// offsets, a last byte alone naming nothing; getskill names the first skill
// of that whole shortname; a speed off the levels resolves at none.
#include "catalogue/skill_texts.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "catalogue/cost_compiler.h"
#include "catalogue/elements.h"
#include "catalogue/skill_table.h"
#include "catalogue_fixture.h"
#include "match_fixture.h"

namespace {

using match_test::PrintTo;
using match_test::setText;

struct TextsCase {
  const char* label;
  // The texts of the skill compiled (UTF-8) and its speed.
  std::string special, optionElement, buff, debuff, getskill, alchemy;
  int32_t speed;
  // What compiling them gives.
  SpecialKind kind;
  int8_t element;
  std::array<uint8_t, kElementCount> tally;
  std::vector<BuffKey> buffKeys;
  std::vector<DebuffKey> debuffKeys;
  std::vector<int8_t> acquired;
  int32_t speedLevel;
  uint8_t steps;
};

using B = BuffKey;
using D = DebuffKey;

// clang-format off
const TextsCase kCases[] = {
    {"nothing",
     "", "", "", "", "", "", 0,
     SpecialKind::None, -1, {}, {}, {}, {}, 0, 0},
    {"every special by its whole name",
     "雨", "", "", "", "", "", 60,
     SpecialKind::Rain, -1, {}, {}, {}, {}, 60, 0},
    {"a special twice is none of them",
     "雨雨", "", "", "", "", "", -40,
     SpecialKind::Other, -1, {}, {}, {}, {}, -40, 0},
    {"naturalisation takes its step",
     "帰化", "水", "", "", "", "", 5,
     SpecialKind::Naturalisation, Water, {0, 0, 1, 0, 0, 0}, {}, {}, {}, 5, kNaturalisationStep},
    {"elements counted token by token",
     "増幅", "火水火白x", "", "", "", "", 0,
     SpecialKind::Amplify, -1, {0, 2, 1, 0, 0, 1}, {}, {}, {}, 0, 0},
    {"every buff key in text order, other tokens passed",
     "陥穽", "", "早ab鏡快噂早", "", "", "", 7,
     SpecialKind::Pitfall, -1, {}, {B::Haste, B::Mirror, B::FullRecovery, B::Rumor, B::Haste}, {},
     {}, kNoSpeedLevel, kBuffStep},
    {"a byte in front shifts every token off its key",
     "税", "剣", "x早", "x惑", "x氷", "", 65,
     SpecialKind::Tax, Sword, {1, 0, 0, 0, 0, 0}, {}, {}, {}, kNoSpeedLevel, 0},
    {"every debuff key in text order, a cut byte names nothing",
     "デス", "", "", "撹惑解毒撹x", "", "", -45,
     SpecialKind::Death, -1, {}, {}, {D::Disrupt, D::Confuse, D::Dispel, D::Envenom, D::Disrupt},
     {}, kNoSpeedLevel, kDebuffStep},
    {"getskill names the first skill of a whole shortname",
     "連鎖", "", "", "", "氷炎無炎炎x", "火", 30,
     SpecialKind::Chain, -1, {}, {}, {}, {1, 0, 0, 0}, 30, kAcquisitionStep | kAlchemyStep},
};
// clang-format on

class SkillTexts : public CatalogueTest, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(SkillTexts, CompileIntoWhatAUseReads) {
  const TextsCase& c = GetParam();
  // 炎 at 0 and again at 2, 氷 at 1, and 炎炎, which no one-token text names.
  resetCatalogue(5);
  const char* const shortnames[] = {"炎", "氷", "炎", "炎炎", "試"};
  for (int j = 0; j < 5; ++j) setText(SkillTable[j].shortname, shortnames[j]);
  SkillDef& skill = SkillTable[4];
  setText(skill.special, c.special);
  setText(skill.option_element, c.optionElement);
  setText(skill.buff, c.buff);
  setText(skill.debuff, c.debuff);
  setText(skill.getskill, c.getskill);
  setText(skill.alchemy, c.alchemy);
  skill.speed = c.speed;
  compileCosts(cat);

  const CompiledSkill& compiled = cat.compiled[4];
  const CompiledLists& lists = cat.compiledLists[4];
  EXPECT_EQ(compiled.special, c.kind);
  EXPECT_EQ(compiled.optionElement, c.element);
  EXPECT_EQ(compiled.optionElementTally, c.tally);
  EXPECT_EQ(
      std::vector<BuffKey>(lists.buffKeys.begin(), lists.buffKeys.begin() + compiled.buffKeyCount),
      c.buffKeys);
  EXPECT_EQ(std::vector<DebuffKey>(lists.debuffKeys.begin(),
                                   lists.debuffKeys.begin() + compiled.debuffKeyCount),
            c.debuffKeys);
  EXPECT_EQ(
      std::vector<int8_t>(lists.acquired.begin(), lists.acquired.begin() + compiled.acquiredCount),
      c.acquired);
  EXPECT_EQ(compiled.speedLevel, c.speedLevel);
  EXPECT_EQ(compiled.steps, c.steps);
}

std::string caseName(const ::testing::TestParamInfo<TextsCase>& info) {
  std::string name;
  for (const char* p = info.param.label; *p != '\0'; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SkillTexts, ::testing::ValuesIn(kCases), caseName);

}  // namespace
