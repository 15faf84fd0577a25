// Variants of the inputs: a skill's field set as the reader reads that
// element of Skills.xml (each setting against the file written so by hand,
// and the reader's messages for what it refuses), a skill taken out of an
// entry's list, a list in another order, another folder's entries matched
// by name, and every edit that names what is not there refused with one
// message.

#include "companion/variants/variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "companion/variants/skill_setting.h"

namespace {

using Elements = std::vector<std::pair<std::string, std::string>>;

// The skill the settings edit, 雨, element by element as the file holds it.
const Elements kRainSkill = {
    {"level", "2"},           {"shortname", "雨"}, {"name", "慈雨"}, {"cost", "水水"},
    {"cost", "地水"},         {"speed", "10"},     {"keep", "1"},    {"protection", "火"},
    {"prevent", "50"},        {"special", "雨"},   {"option", "3"},  {"option", "2"},
    {"option_element", "水"}, {"cure", "5"},
};

// Elements are written in the order given and a name may repeat, which a map would not allow: two
// "cost" pairs become two <cost> elements. Nothing is escaped, so a text must not hold markup
// characters.
std::string skillXml(const Elements& elements) {
  std::string xml = "  <skill>";
  for (const auto& [name, text] : elements) xml += "<" + name + ">" + text + "</" + name + ">";
  return xml + "</skill>\n";
}

// The catalogue with 雨 (skill 2) written as rain: 炎 before it, 待 (no
// special) after it.
std::string catalogueXml(const Elements& rain) {
  // The position here is the index the tests use: 炎 is 0, the rain skill 1 and 待 2. The messages
  // count from 1, so index 1 is "skill 2" in them.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skills>\n" +
         skillXml({{"level", "1"},
                   {"shortname", "炎"},
                   {"name", "火炎斬り"},
                   {"cost", "火"},
                   {"speed", "20"},
                   {"damage", "12"},
                   {"breflect", "1"}}) +
         skillXml(rain) + skillXml({{"shortname", "待"}, {"name", "様子見"}}) + "</skills>\n";
}

// Goes through defaults, reading and cost compiling in one fixed order, so that two catalogues
// compared by a test differ only through their XML or a later setting.
std::unique_ptr<Catalogue> readCatalogue(const std::string& xml) {
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  std::string error;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
  // must return one. After a failed read the caller still gets a catalogue, and the test is
  // already marked as failed.
  EXPECT_TRUE(loadSkillsFromMemory(xml.data(), xml.size(), "Skills.xml", *catalogue, error))
      << error;
  compileCosts(*catalogue);
  return catalogue;
}

// Every figure of a record a match reads, texts up to their ends.
std::string describe(const Catalogue& catalogue, int32_t k) {
  const SkillDef& s = catalogue.SkillTable[k];
  std::string out = "level " + std::to_string(s.level) + " speed " + std::to_string(s.speed) +
                    " maxuse " + std::to_string(s.maxuse) + " breflect " +
                    std::to_string(s.breflect) + " limited " + std::to_string(s.limited) +
                    " keep " + std::to_string(s.keep) + " cure " + std::to_string(s.cure) +
                    " damage " + std::to_string(s.damage) + " prevent " + std::to_string(s.prevent);
  // Building a std::string from the array stops at the first zero byte, so bytes left behind it by
  // a longer earlier text make no difference. The brackets keep an empty text visible as [].
  for (const char* text : {s.shortname, s.name, s.buff, s.debuff, s.special, s.getskill, s.alchemy,
                           s.option_element}) {
    out += " [" + std::string(text) + "]";
  }
  // Unlike the texts, the codes are written out over all kTextSize cells, so a code left over from
  // a longer cost shows up as a difference. Both cost strings are described even when the skill
  // has one, which is how "one cost for two" sees that the second is gone.
  for (int c = 0; c < kCostStrings; ++c) {
    out += " cost [" + std::string(s.cost[c]) + "]";
    for (int i = 0; i < kTextSize; ++i) out += std::to_string(s.costCodes[c][i]);
  }
  for (const int32_t flag : s.protection) out += " " + std::to_string(flag);
  for (const int32_t option : s.option) out += " option " + std::to_string(option);
  // These two stand in arrays of the catalogue beside SkillTable, under the same index. Describing
  // them catches a setting that changes a name or a cost but leaves the value derived from it as
  // it was.
  out += " elements " + std::to_string(catalogue.firstCostElements[k]) + " name length " +
         std::to_string(catalogue.nameMeasures[k].length);
  return out;
}

// The rain skill with the elements of one field replaced by others, where
// the first of them stood (at the end when there was none).
Elements replaced(const std::string& field, const Elements& with) {
  // For "cost" with the single text 風, the first of the two cost elements gives way to 風 and the
  // second is dropped. For "buff", which the rain skill lacks, the new element goes to the end.
  // Keeping the place matters for options, since the reader refuses an 'option' that comes before
  // the first 'special'.
  Elements out;
  bool placed = false;
  for (const auto& element : kRainSkill) {
    if (element.first != field) {
      out.push_back(element);
    } else if (!placed) {
      out.insert(out.end(), with.begin(), with.end());
      placed = true;
    }
  }
  if (!placed) out.insert(out.end(), with.begin(), with.end());
  return out;
}

// The field is the name given to setSkillField and the element is the one in the XML. They differ
// for a numbered option: the field "option2" is written as an <option> element.
struct SettingCase {
  const char* what;
  std::string field;
  std::string value;
  std::string element;  // the field's element in the file
  Elements written;     // how the file writes the setting
};

// The rain skill starts with the options 3 and 2. Setting "option" to 5 replaces both, "option2"
// to 7 gives 3, 7, and "option5" to 9 gives 3, 2, 0, 0, 9, the gap being filled with zeros. Where
// the value is a list, a comma separates what the file writes as repeated elements.
const SettingCase kSettingCases[] = {
    {"a number", "damage", "14", "damage", {{"damage", "14"}}},
    {"clamped to 32 bits", "damage", "99999999999", "damage", {{"damage", "99999999999"}}},
    {"blanks and a sign", "cure", "  -7", "cure", {{"cure", "  -7"}}},
    {"no digits", "speed", "abc", "speed", {{"speed", "abc"}}},
    {"a name", "name", "恵みの雨", "name", {{"name", "恵みの雨"}}},
    {"a flag other than 1", "breflect", "2", "breflect", {{"breflect", "2"}}},
    {"two costs", "cost", "火火,地火", "cost", {{"cost", "火火"}, {"cost", "地火"}}},
    {"one cost for two", "cost", "風", "cost", {{"cost", "風"}}},
    {"protections",
     "protection",
     "水,地",
     "protection",
     {{"protection", "水"}, {"protection", "地"}}},
    {"a special", "special", "増幅", "special", {{"special", "増幅"}}},
    {"the options", "option", "5", "option", {{"option", "5"}}},
    {"the second option", "option2", "7", "option", {{"option", "3"}, {"option", "7"}}},
    {"the fifth option",
     "option5",
     "9",
     "option",
     {{"option", "3"}, {"option", "2"}, {"option", "0"}, {"option", "0"}, {"option", "9"}}},
    {"a buff", "buff", "早早", "buff", {{"buff", "早早"}}},
    {"the level", "level", "1", "level", {{"level", "1"}}},
};

class SkillSetting : public ::testing::TestWithParam<SettingCase> {};

// One catalogue is read and then edited, the other is read from a file that already holds the
// setting, and their descriptions must agree. The expected result therefore comes from the reader
// itself, including how it clamps a number or treats one without digits.
TEST_P(SkillSetting, SetsWhatTheFileWrittenSoReads) {
  const SettingCase& c = GetParam();
  auto set = readCatalogue(catalogueXml(kRainSkill));
  setSkillField(*set, 1, c.field, c.value);
  const auto written = readCatalogue(catalogueXml(replaced(c.element, c.written)));
  // The neighbours at 0 and 2 are compared as well, so a setting that spills over into another
  // skill fails.
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(describe(*set, k), describe(*written, k)) << k;
}

INSTANTIATE_TEST_SUITE_P(Fields, SkillSetting, ::testing::ValuesIn(kSettingCases),
                         [](const ::testing::TestParamInfo<SettingCase>& info) {
                           // A parameterised test's name may hold only letters, digits and
                           // underscores, so "a number" becomes "a_number". A new case needs a
                           // description of letters, digits and blanks that no other case has.
                           std::string name;
                           for (const char ch : std::string(info.param.what)) {
                             name += ch == ' ' ? '_' : ch;
                           }
                           return name;
                         });

TEST(SkillSetting, RefusesWhatTheReaderRefusesWithItsMessage) {
  struct Case {
    const char* what;
    int32_t skill;
    std::string field;
    std::string value;
    std::string message;
  };
  // あ takes three bytes in UTF-8 but two in Shift_JIS, so 50 of them make 100 bytes, one more than
  // a text holds.
  std::string hundredBytes;
  for (int i = 0; i < 50; ++i) hundredBytes += "あ";
  // The skill column is an index from 0 while the message counts from 1. The option without a
  // special goes to index 2, 待, because the rain skill has a special and would take it.
  const Case cases[] = {
      {"a text too long", 1, "name", hundredBytes,
       "skill 2: the text of 'name' is 100 bytes in Shift_JIS (a text holds at most 99 bytes)"},
      {"a third cost", 1, "cost", "火火,地火,風風",
       "skill 2: a third 'cost' text (a skill holds at most 2 cost strings)"},
      {"a sixth option", 1, "option", "1,2,3,4,5,6",
       "skill 2: more than 5 'option' values for its special (a special holds at most 5)"},
      {"an option without a special", 2, "option1", "4",
       "skill 3: 'option' before the first 'special' of the skill"},
      {"no Shift_JIS form", 1, "name", "雨\xf0\x9f\x98\x80", "U+1F600"},
      {"not UTF-8", 1, "name", "\xff", "\"\xff\" is not UTF-8"},
      {"no field", 1, "sped", "5", "'sped' is no field of a skill"},
      {"an option beyond the fifth", 1, "option6", "5", "'option6' is no field of a skill"},
      {"the shortname", 1, "shortname", "霧",
       "the shortname cannot be set: the roster's lists name the skill by it"},
      {"two texts for one", 1, "name", "a,b", "'name' holds one text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh catalogue, so nothing a refused setting may have changed reaches the
    // next one.
    auto catalogue = readCatalogue(catalogueXml(kRainSkill));
    try {
      setSkillField(*catalogue, c.skill, c.field, c.value);
      ADD_FAILURE() << "accepted";
    } catch (const VariantError& e) {
      // The message may stand anywhere in the error, which lets a case give only the telling part,
      // such as "U+1F600".
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Base inputs: the catalogue above and a roster of three.
class VariantOf : public ::testing::Test {
 protected:
  VariantOf() {
    base.catalogue = readCatalogue(catalogueXml(kRainSkill));
    base.roster = {entry("炎雨待", "Ren"), entry("雨雨待", "Mizu"), entry("待", "Kaze")};
  }
  static RosterEntry entry(const std::string& utf8List, const char* name) {
    RosterEntry e{100, 3, 5, {}, {}};
    // A roster entry holds its list in Shift_JIS, while the edits in the tests name skills in
    // UTF-8, so expected lists are converted in the same way.
    const std::string list = shiftJisText(utf8List);
    // The extra byte is the terminating zero, which the string comparisons of the tests depend on.
    std::memcpy(e.shortnames, list.c_str(), list.size() + 1);
    std::strcpy(e.name, name);
    return e;
  }
  PlayInputs base;
};

TEST_F(VariantOf, TakesASkillOutOfOneListAndKeepsTheRest) {
  // Entries count from 1, so entry 2 is roster[1]. One removal takes out every 雨 of that list: 雨雨待
  // becomes 待.
  const AppliedVariant applied = applyVariant(base, {"", nullptr, {SkillRemoval{2, "雨"}}});
  EXPECT_STREQ(applied.inputs.roster[1].shortnames, shiftJisText("待").c_str());
  EXPECT_STREQ(applied.inputs.roster[0].shortnames, base.roster[0].shortnames);
  // This compares the pointers, not the contents: an edit of a list alone must not cost a copy of
  // the catalogue.
  EXPECT_EQ(applied.inputs.catalogue, base.catalogue) << "the catalogue is shared, not copied";
  EXPECT_EQ(applied.entryOf, (std::vector<size_t>{1, 2, 3}));
  const AppliedVariant middle = applyVariant(base, {"", nullptr, {SkillRemoval{1, "雨"}}});
  EXPECT_STREQ(middle.inputs.roster[0].shortnames, shiftJisText("炎待").c_str());
}

TEST_F(VariantOf, PutsAListInAnotherOrder) {
  const AppliedVariant applied = applyVariant(base, {"", nullptr, {ListOrder{1, "待炎雨"}}});
  EXPECT_STREQ(applied.inputs.roster[0].shortnames, shiftJisText("待炎雨").c_str());
}

TEST_F(VariantOf, SetsAFieldOnACopyOfTheCatalogue) {
  // Both settings belong to one variant and must add up: the damage of 30 has to survive the
  // setting of the speed.
  const AppliedVariant applied = applyVariant(
      base, {"", nullptr, {FieldSetting{"炎", "damage", "30"}, FieldSetting{"炎", "speed", "40"}}});
  EXPECT_EQ(applied.inputs.catalogue->SkillTable[0].damage, 30);
  EXPECT_EQ(applied.inputs.catalogue->SkillTable[0].speed, 40);
  EXPECT_EQ(base.catalogue->SkillTable[0].damage, 12) << "the base is left as it was";
}

TEST_F(VariantOf, MatchesAnotherFoldersEntriesByName) {
  auto other = std::make_shared<PlayInputs>(base);
  other->roster = {entry("待", "Kaze"), entry("炎", "New"), entry("炎雨待", "Ren")};
  const AppliedVariant applied = applyVariant(base, {"", other, {}});
  // Ren and Kaze trade places 1 and 3, and the second entry of each roster, Mizu and New, has no
  // namesake. A 0 marks that, which is free because entries count from 1.
  EXPECT_EQ(applied.entryOf, (std::vector<size_t>{3, 0, 1}));
  const EntryMatching matching = matchEntriesByName(base.roster, "a", other->roster, "b");
  EXPECT_EQ(matching.onlyInFirst, (std::vector<size_t>{2}));
  EXPECT_EQ(matching.onlyInOther, (std::vector<size_t>{2}));
}

TEST_F(VariantOf, RefusesAnEditOfWhatIsNotThere) {
  auto twice = std::make_shared<PlayInputs>(base);
  twice->roster = {entry("待", "Kaze"), entry("炎", "Kaze")};
  struct Case {
    const char* what;
    Variant variant;
    std::string message;
  };
  // 炎炎待 is as long as 炎雨待 and uses only skills from it, so it is refused for how often each
  // occurs; 炎雨 is refused because 待 is left out.
  const Case cases[] = {
      {"an entry beyond the roster",
       {"", nullptr, {SkillRemoval{4, "雨"}}},
       "entry 4 is not in the roster (3 entries)"},
      {"an entry 0",
       {"", nullptr, {ListOrder{0, "待"}}},
       "entry 0 is not in the roster (3 entries)"},
      {"a shortname no skill has",
       {"", nullptr, {SkillRemoval{1, "竜"}}},
       "no skill of the catalogue has the shortname 竜"},
      {"a skill not in the list",
       {"", nullptr, {SkillRemoval{3, "炎"}}},
       "炎 is not in entry 3's list (待)"},
      {"an order of other skills",
       {"", nullptr, {ListOrder{1, "炎炎待"}}},
       "炎炎待 is not an order of entry 1's list (炎雨待): the same skills, as many of each"},
      {"an order of fewer skills",
       {"", nullptr, {ListOrder{1, "炎雨"}}},
       "炎雨 is not an order of entry 1's list (炎雨待)"},
      {"a setting of no skill",
       {"", nullptr, {FieldSetting{"竜", "damage", "1"}}},
       "no skill of the catalogue has the shortname 竜"},
      {"a name twice in another roster",
       {"", twice, {}},
       "the name Kaze stands at entries 1 and 2 of the other roster: entries are matched by name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      applyVariant(base, c.variant);
      ADD_FAILURE() << "accepted";
    } catch (const VariantError& e) {
      // rfind with position 0 matches only at the start, so a case may give just the beginning of
      // a message.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace

namespace {

// Two skills of one shortname: which of them a setting means is a guess.
TEST(VariantShortname, OfTwoSkillsIsRefused) {
  Elements second = kRainSkill;
  // Index 1 of the rain skill's elements is its shortname. The file still reads without an error,
  // so the refusal comes from skillOfShortname and not from the reader.
  second[1].second = "炎";
  const auto catalogue = readCatalogue(catalogueXml(second));
  try {
    skillOfShortname(*catalogue, "炎");
    ADD_FAILURE() << "accepted";
  } catch (const VariantError& e) {
    EXPECT_STREQ(e.what(), "the shortname 炎 names skills 1 and 2 of the catalogue");
  }
  // A shortname that only one skill has still resolves in the same catalogue. The result is an
  // index from 0, unlike the numbers in the message above.
  EXPECT_EQ(skillOfShortname(*catalogue, "待"), 2);
}

}  // namespace
