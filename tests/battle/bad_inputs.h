#pragma once

// The bad-input table: one row per class of input that skill-battle
// rejects or still plays. The program's own test runs it, and battle-lab
// check's test proves that check reports each rejection.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace bad_inputs {

inline const std::string kFixtures = std::string(TEST_FIXTURES_DIR) + "/program";

// One row per class of input. Rejected runs must leave an existing log
// exactly as it was; playable ones must end normally with a full log.
inline constexpr const char* kFixture = "\x01fixture";      // copy the fixture file
inline constexpr const char* kMissing = "\x01missing";      // no such file
inline constexpr const char* kDirectory = "\x01directory";  // a folder where the file should be

enum class Outcome { Rejected, Played };

struct InputCase {
  const char* what;
  const char* catalogue;
  const char* roster;
  Outcome outcome;
  const char* expectedOut;      // standard output, exactly
  const char* expectedErrPart;  // part of standard error ("" for none at all)
};

// A catalogue of one skill that every roster below can use: "ab" is its
// shortname, two ASCII bytes.
#define ONE_SKILL "<skill><shortname>ab</shortname><name>n</name></skill>"
#define TWO_ENTRIES "2\n40 1 2 ab one\n40 1 2 ab two\n"

inline const InputCase kInputCases[] = {
    // Files that are not there or cannot be read.
    {"MissingRoster", kFixture, kMissing, Outcome::Rejected, "File not found.\n", ""},
    {"RosterIsAFolder", kFixture, kDirectory, Outcome::Rejected, "File not found.\n", ""},
    {"MissingCatalogue", kMissing, kFixture, Outcome::Rejected, "", "Skills.xml"},
    {"CatalogueIsAFolder", kDirectory, kFixture, Outcome::Rejected, "", "Skills.xml"},
    // Catalogues the reader refuses.
    {"MalformedXml", "<skills><skill>", kFixture, Outcome::Rejected, "", "Skills.xml: line"},
    {"CharacterWithoutShiftJisForm",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s><skill><shortname>ab</shortname>"
     "<name>caf\xC3\xA9</name></skill></s>",
     kFixture, Outcome::Rejected, "", "U+00E9"},
    {"ExternalEntity",
     "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
     "<s><skill><shortname>ab</shortname><name>&x;</name></skill></s>",
     kFixture, Outcome::Rejected, "", "file:///etc/hostname"},
    {"ExternalDtd", "<?xml version=\"1.0\"?><!DOCTYPE s SYSTEM \"skills.dtd\"><s>" ONE_SKILL "</s>",
     kFixture, Outcome::Rejected, "", "skills.dtd"},
    {"EntityExpansionBomb",
     "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\">"
     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
     "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e "
     "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
     "<s><skill><shortname>ab</shortname><name>&e;</name></skill></s>",
     kFixture, Outcome::Rejected, "", "entity expansions"},
    {"ThirdCost",
     "<s><skill><shortname>ab</shortname><cost>a</cost><cost>b</cost><cost>c</cost>"
     "</skill></s>",
     kFixture, Outcome::Rejected, "", "skill 1"},
    {"SecondSpecial",
     "<s><skill><shortname>ab</shortname><special>a</special><special>b</special>"
     "</skill></s>",
     kFixture, Outcome::Rejected, "", "skill 1"},
    {"SixthOption",
     "<s><skill><shortname>ab</shortname><special>a</special><option>1</option>"
     "<option>2</option><option>3</option><option>4</option><option>5</option><option>6</option>"
     "</skill></s>",
     kFixture, Outcome::Rejected, "", "skill 1"},
    {"TextOfOneHundredBytes",
     "<s><skill><shortname>ab</shortname><name>"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxx"
     "</name></skill></s>",
     kFixture, Outcome::Rejected, "", "skill 1"},
    {"FieldBeforeFirstSkill", "<s><name>x</name>" ONE_SKILL "</s>", kFixture, Outcome::Rejected, "",
     "first 'skill'"},
    {"OptionBeforeSpecial", "<s><skill><shortname>ab</shortname><option>1</option></skill></s>",
     kFixture, Outcome::Rejected, "", "skill 1"},
    {"SkillWithoutShortname", "<s>" ONE_SKILL "<skill><name>x</name></skill></s>", kFixture,
     Outcome::Rejected, "", "skill 2"},
    {"ShortnameOfThreeBytes", "<s><skill><shortname>abc</shortname></skill></s>", kFixture,
     Outcome::Rejected, "", "skill 1"},
    // Rosters the reader refuses.
    {"CountNotANumber", "<s>" ONE_SKILL "</s>", "x\n", Outcome::Rejected, "", "chara.txt: line 1"},
    {"CountBelowTwo", "<s>" ONE_SKILL "</s>", "1\n40 1 2 ab one\n", Outcome::Rejected, "",
     "chara.txt"},
    {"FewerEntriesThanCount", "<s>" ONE_SKILL "</s>", "3\n40 1 2 ab one\n40 1 2 ab two\n",
     Outcome::Rejected, "", "entry 3"},
    {"HugeCount", "<s>" ONE_SKILL "</s>", "2000000000\n40 1 2 ab one\n40 1 2 ab two\n",
     Outcome::Rejected, "", "entry 3"},
    {"WordWhereANumberStands", "<s>" ONE_SKILL "</s>", "2\n40 x 2 ab one\n40 1 2 ab two\n",
     Outcome::Rejected, "", "field moves"},
    {"NameOfOneHundredBytes", "<s>" ONE_SKILL "</s>",
     "2\n40 1 2 ab "
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxx"
     "\n40 1 2 ab two\n",
     Outcome::Rejected, "", "field name"},
    {"HugeSense", "<s>" ONE_SKILL "</s>", "2\n40 1 2000000000 ab one\n40 1 2 ab two\n",
     Outcome::Rejected, "", "field sense"},
    {"HitPointsPastThirtyTwoBits", "<s>" ONE_SKILL "</s>",
     "2\n2147483648 1 2 ab one\n40 1 2 ab two\n", Outcome::Rejected, "", "field hp"},
    // Values at the 32-bit limits still play.
    {"HitPointsAtThirtyTwoBitLimits", "<s>" ONE_SKILL "</s>",
     "2\n2147483647 2147483647 2 ab one\n-2147483648 -2147483648 2 ab two\n", Outcome::Played, "",
     ""},
    {"CatalogueNumbersPastThirtyTwoBits",
     "<s><skill><shortname>ab</shortname><name>n</name><damage>99999999999</damage>"
     "<cure>-99999999999</cure><speed>0</speed></skill></s>",
     TWO_ENTRIES, Outcome::Played, "", ""},
    // A maintained skill that acquires itself keeps every turn going; the
    // bound on selection cycles ends each turn with one notice.
    {"RunawayCatalogue",
     "<s><skill><shortname>ab</shortname><name>n</name><keep>1</keep><speed>0</speed>"
     "<getskill>ab</getskill></skill></s>",
     TWO_ENTRIES, Outcome::Played, "", "turn 1: stopped after 1000 selection cycles"},
};

// A catalogue of count copies of ONE_SKILL: from 101 on, one too many.
inline std::string catalogueOfCopies(int count) {
  std::string catalogue = "<s>";
  for (int i = 0; i < count; ++i) catalogue += ONE_SKILL;
  return catalogue + "</s>";
}

// Each row's test is named after it.
inline std::string rowName(const ::testing::TestParamInfo<InputCase>& info) {
  return info.param.what;
}

inline void copyFixture(const test_support::TempDir& folder, const std::string& name) {
  test_support::writeFile(folder.file(name), test_support::readFile(kFixtures + "/" + name));
}

// Puts one input file of a row into folder.
inline void placeInput(const test_support::TempDir& folder, const std::string& name,
                       const char* content) {
  if (content == kFixture) {
    copyFixture(folder, name);
  } else if (content == kDirectory) {
    std::filesystem::create_directory(folder.file(name));
  } else if (content != kMissing) {
    test_support::writeFile(folder.file(name), content);
  }
}

}  // namespace bad_inputs
