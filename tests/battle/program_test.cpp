// The real program, run in a temporary folder on fixture files: exit status,
// what it prints, and whether it leaves resultia.txt as a rejected run must.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/japanese_text.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

const std::string kFixtures = std::string(TEST_FIXTURES_DIR) + "/program";

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

ProgramRun runProgramIn(const TempDir& folder) {
  const std::string command = "cd '" + folder.path().string() +
                              "' && '" BATTLE_PROGRAM "' >stdout.txt 2>stderr.txt </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(folder.file("stdout.txt"));
  run.err = readFile(folder.file("stderr.txt"));
  return run;
}

void copyFixture(const TempDir& folder, const std::string& name) {
  writeFile(folder.file(name), readFile(kFixtures + "/" + name));
}

TEST(Program, PlaysAMatchAndWritesTheLogWithCrLf) {
  TempDir folder;
  copyFixture(folder, "Skills.xml");
  copyFixture(folder, "chara.txt");

  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");

  const std::string log = readFile(folder.file("resultia.txt"));
  ASSERT_FALSE(log.empty());
  size_t lineFeeds = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] != '\n') continue;
    ++lineFeeds;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(log[i - 1], '\r') << "bare line feed at byte " << i;
  }
  EXPECT_GT(lineFeeds, 10u);
  // Carriage returns only ever come before line feeds.
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] == '\r') {
      EXPECT_TRUE(i + 1 < log.size() && log[i + 1] == '\n') << "bare carriage return at " << i;
    }
  }
}

// One row per class of input. Rejected runs must leave an existing log
// exactly as it was; playable ones must end normally with a full log.
constexpr const char* kFixture = "\x01fixture";      // copy the fixture file
constexpr const char* kMissing = "\x01missing";      // no such file
constexpr const char* kDirectory = "\x01directory";  // a folder where the file should be

enum class Outcome { Rejected, Played };

struct InputCase {
  const char* what;
  const char* catalogue;
  const char* roster;
  Outcome outcome;
  const char* expectedOut;      // standard output, exactly
  const char* expectedErrPart;  // part of standard error ("" for none at all)
};

void placeInput(const TempDir& folder, const std::string& name, const char* content) {
  if (content == kFixture) {
    copyFixture(folder, name);
  } else if (content == kDirectory) {
    std::filesystem::create_directory(folder.file(name));
  } else if (content != kMissing) {
    writeFile(folder.file(name), content);
  }
}

class InputCaseTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputCaseTest, EndsCleanly) {
  const InputCase& row = GetParam();
  TempDir folder;
  placeInput(folder, "Skills.xml", row.catalogue);
  placeInput(folder, "chara.txt", row.roster);
  const std::string earlier = "an earlier log\r\n";
  writeFile(folder.file("resultia.txt"), earlier);

  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.out, row.expectedOut);
  if (row.expectedErrPart[0] == '\0') {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(row.expectedErrPart), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line expected: " << run.err;
  }
  const std::string log = readFile(folder.file("resultia.txt"));
  if (row.outcome == Outcome::Rejected) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(log, earlier);
  } else {
    EXPECT_EQ(run.status, 0);
    // Two closing status blocks end with an empty line each.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
    EXPECT_NE(log, earlier);
  }
}

// A catalogue of one skill that every roster below can use: "ab" is its
// shortname, two ASCII bytes.
#define ONE_SKILL "<skill><shortname>ab</shortname><name>n</name></skill>"
#define TWO_ENTRIES "2\n40 1 2 ab one\n40 1 2 ab two\n"

const InputCase kInputCases[] = {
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

INSTANTIATE_TEST_SUITE_P(Program, InputCaseTest, ::testing::ValuesIn(kInputCases),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                           return info.param.what;
                         });

TEST(Program, RejectsAHundredAndFirstSkill) {
  TempDir folder;
  std::string catalogue = "<s>";
  for (int i = 0; i < 101; ++i) catalogue += ONE_SKILL;
  writeFile(folder.file("Skills.xml"), catalogue + "</s>");
  writeFile(folder.file("chara.txt"), TWO_ENTRIES);
  const std::string earlier = "an earlier log\r\n";
  writeFile(folder.file("resultia.txt"), earlier);

  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("skill 101"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(folder.file("resultia.txt")), earlier);
}

// The shipped example files play a whole match. In the sanitizer build the
// leak checker also watches this run.
TEST(Program, PlaysTheExampleFiles) {
  TempDir folder;
  writeFile(folder.file("Skills.xml"), readFile(std::string(EXAMPLES_DIR) + "/Skills.xml"));
  writeFile(folder.file("chara.txt"), readFile(std::string(EXAMPLES_DIR) + "/chara.txt"));
  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  const std::string log = readFile(folder.file("resultia.txt"));
  std::string endLine = jp::kEndLine.sjis;
  endLine.resize(endLine.size() - 2);  // without its two line ends
  EXPECT_NE(log.find(endLine + "\r\n\r\n"), std::string::npos);
}

TEST(Program, MissingRosterCreatesNoLog) {
  TempDir folder;
  copyFixture(folder, "Skills.xml");
  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "File not found.\n");
  EXPECT_FALSE(std::filesystem::exists(folder.file("resultia.txt")));
}

TEST(Program, ReportsALogThatCannotBeCreated) {
  TempDir folder;
  copyFixture(folder, "Skills.xml");
  copyFixture(folder, "chara.txt");
  std::filesystem::create_directory(folder.file("resultia.txt"));
  const ProgramRun run = runProgramIn(folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "resultia.txt: cannot be created: Is a directory\n");
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("resultia.txt")));
}

}  // namespace
