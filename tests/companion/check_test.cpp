// battle-lab check: each warning of its table, written by the test as a
// small Skills.xml and chara.txt and checked line by line; every rejection
// of skill-battle's bad-input table reported as an error with the same
// message; several faults of one file reported at once; a roster in UTF-8
// or cut inside a character reported, a Shift_JIS one never.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/bad_inputs.h"
#include "catalogue/limits.h"
#include "companion/checks/input_check.h"
#include "match_fixture.h"
#include "test_support.h"

namespace {

using match_test::sjis;
using test_support::placeExamples;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// A UTF-8 catalogue whose skills stand one a line from line 3 on.
std::string catalogueOf(const std::vector<std::string>& skills) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skills>\n";
  // A row may hold any XML here, a stray element or an invalid byte included; it stays one line as
  // long as the string itself has no newline.
  for (const std::string& skill : skills) xml += skill + "\n";
  return xml + "</skills>\n";
}

// Two clean skills: 火 deals damage, 水 cures.
const std::string kFire =
    "<skill><level>1</level><shortname>火</shortname><cost>火</cost><speed>10</speed>"
    "<damage>5</damage></skill>";
// No level is given, and the checker treats such a skill as level 0 (see LevelZeroWithCost), which
// needs no panels; so the missing cost draws no warning, and speed 0 is one of the accepted steps
// of 5.
const std::string kWater = "<skill><shortname>水</shortname><speed>0</speed><cure>3</cure></skill>";
// The first line is the count, then one line an entry: hp, moves, sense, shortnames, name. 火水 is
// two tokens of one double-byte character each, so entry 1 has both skills. The text is UTF-8 here
// and goes through sjis() before it is written.
const std::string kRoster = "2\n40 1 2 火水 one\n40 1 2 水 two\n";

// The report of check on a folder, as check prints it, one string a line,
// the folder left out of the file names.
std::vector<std::string> checkLines(const TempDir& folder) {
  // The check runs inside the test process here, not through the program; exit status and the two
  // output streams are covered by the tests that use runIn.
  const CheckReport report = checkFolder(folder.path().string());
  const std::string prefix = folder.path().string() + "/";
  std::vector<std::string> lines;
  for (const Problem& problem : report.listed()) {
    std::string line = formatProblem(problem);
    // rfind with position 0 can match only at the start, so this is a test for a leading prefix. A
    // path further inside a message stays; checkLinesAnywhere removes those.
    if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
    lines.push_back(line);
  }
  // The count comes last, as the program prints it, so each expected list ends with a count line
  // even when there is no problem to list.
  lines.push_back(formatCount(report));
  return lines;
}

// One row of the tables run by CheckLines: two small input files and the full report they must
// give.
struct CheckCase {
  // Becomes the last part of the test's name, so it has to be unique within its table and made of
  // letters and digits, as GoogleTest requires of parameter names.
  const char* what;
  std::vector<std::string> skills;  // lines of Skills.xml from line 3 on (UTF-8)
  std::string roster;               // chara.txt, in UTF-8 (written in Shift_JIS)
  // All lines in report order, the closing count included. Skills.xml lines come before those of
  // chara.txt.
  std::vector<std::string> expected;
};

// GoogleTest finds this overload through the namespace of CheckCase and shows the row's name when
// a test fails; without it the struct would be printed as raw bytes.
void PrintTo(const CheckCase& row, std::ostream* out) { *out << row.what; }

std::string caseName(const ::testing::TestParamInfo<CheckCase>& info) { return info.param.what; }

// The fixture has no state of its own. Two tables are instantiated on it, Warnings and Faults, so
// a change to its test body affects both.
class CheckLines : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckLines, ReportsEachLineWhole) {
  const CheckCase& row = GetParam();
  TempDir folder;
  writeFile(folder.file("Skills.xml"), catalogueOf(row.skills));
  // Only the roster is converted: the catalogue declares UTF-8, while chara.txt is read as
  // Shift_JIS. Left in UTF-8, the roster would add an encoding error to the report.
  writeFile(folder.file("chara.txt"), sjis(row.roster));
  // The whole vectors are compared, so a missing line, an extra one or two in another order fail
  // the row.
  EXPECT_EQ(checkLines(folder), row.expected);
}

// Columns in Skills.xml count characters and point just behind the opening tag. In
// ElementThatIsNoField, <skill> fills columns 1 to 7, <shortname> 8 to 18, 火 19, </shortname> 20
// to 31 and <sped> 32 to 37, which gives 3:38. Columns in chara.txt count Shift_JIS bytes: in "40
// 1 2 火竜水 one" 火 takes 8 and 9, so 竜 is at 2:10. The table copies kFire, kWater and kRoster while
// it is built, so these must stay defined above it.
const CheckCase kWarningCases[] = {
    {"CleanFiles", {kFire, kWater}, kRoster, {"0 errors, 0 warnings"}},
    {"ElementThatIsNoField",
     {"<skill><shortname>火</shortname><sped>10</sped><colour>red</colour></skill>", kWater},
     kRoster,
     {"Skills.xml:3:38: warning: 'sped' is no field of a skill and is ignored; did you mean "
      "'speed'? [unknown-field]",
      "Skills.xml:3:55: warning: 'colour' is no field of a skill and is ignored [unknown-field]",
      "0 errors, 2 warnings"}},
    {"Attribute",
     {"<skill id=\"1\"><shortname>火</shortname></skill>", kWater},
     kRoster,
     {"Skills.xml:3:15: warning: attribute 'id' is ignored (the reader reads no attributes) "
      "[unknown-field]",
      "0 errors, 1 warning"}},
    {"CostTokenThatIsNoElement",
     {"<skill><level>1</level><shortname>火</shortname><cost>炎</cost></skill>", kWater},
     kRoster,
     {"Skills.xml:3:54: warning: skill 1 \"火\": cost \"炎\": \"炎\" is no element (the elements: "
      "剣 火 水 地 風 白) [cost]",
      "0 errors, 1 warning"}},
    {"CostCountsNotTheLevel",
     {"<skill><level>1</level><shortname>火</shortname><cost>火水</cost></skill>",
      "<skill><level>2</level><shortname>水</shortname><cost>火</cost><cost>火水地</cost></skill>"},
     kRoster,
     {"Skills.xml:3:54: warning: skill 1 \"火\": cost \"火水\" names 2 panels, but a level 1 skill "
      "pays one [cost]",
      "Skills.xml:4:54: warning: skill 2 \"水\": cost \"火\" names 1 panel, but a level 2 skill "
      "pays two [cost]",
      "Skills.xml:4:68: warning: skill 2 \"水\": cost \"火水地\" names 3 panels, but a level 2 "
      "skill pays two [cost]",
      "0 errors, 3 warnings"}},
    {"LevelWithoutCost",
     {"<skill><level>2</level><shortname>火</shortname></skill>", kWater},
     kRoster,
     {"Skills.xml:3:15: warning: skill 1 \"火\": a level 2 skill without a cost is paid with 剣 "
      "panels [cost]",
      "0 errors, 1 warning"}},
    {"LevelZeroWithCost",
     {"<skill><shortname>火</shortname><cost>火</cost></skill>", kWater},
     kRoster,
     {"Skills.xml:3:38: warning: skill 1 \"火\": cost \"火\" is never paid: a level 0 skill needs "
      "no panels [cost]",
      "0 errors, 1 warning"}},
    {"SpeedThatIsNoLevel",
     {"<skill><shortname>火</shortname><speed>7</speed></skill>",
      "<skill><shortname>水</shortname><speed>65</speed></skill>",
      "<skill><shortname>地</shortname><speed>-45</speed></skill>"},
     kRoster,
     {"Skills.xml:3:39: warning: skill 1 \"火\": speed 7 is no speed level (60 down to -40 in "
      "steps of 5): the skill never takes effect [speed]",
      "Skills.xml:4:39: warning: skill 2 \"水\": speed 65 is no speed level (60 down to -40 in "
      "steps of 5): the skill never takes effect [speed]",
      "Skills.xml:5:39: warning: skill 3 \"地\": speed -45 is no speed level (60 down to -40 in "
      "steps of 5): the skill never takes effect [speed]",
      "0 errors, 3 warnings"}},
    {"MaxuseZeroOrLess",
     {"<skill><shortname>火</shortname><maxuse>0</maxuse></skill>",
      "<skill><shortname>水</shortname><maxuse>-1</maxuse></skill>"},
     kRoster,
     {"Skills.xml:3:40: warning: skill 1 \"火\": maxuse 0: the skill can never be used [maxuse]",
      "Skills.xml:4:40: warning: skill 2 \"水\": maxuse -1: the skill can never be used [maxuse]",
      "0 errors, 2 warnings"}},
    {"BuffAndDebuffTokensThatAreNoKeys",
     {"<skill><shortname>火</shortname><buff>早火</buff><debuff>惑早</debuff></skill>", kWater},
     kRoster,
     {"Skills.xml:3:38: warning: skill 1 \"火\": buff \"早火\": \"火\" is no buff key (the keys: "
      "早 快 鏡 噂) [key]",
      "Skills.xml:3:55: warning: skill 1 \"火\": debuff \"惑早\": \"早\" is no debuff key (the "
      "keys: 惑 解 撹 毒) [key]",
      "0 errors, 2 warnings"}},
    {"SpecialThatIsNoKeyword",
     {"<skill><shortname>火</shortname><special>雷</special></skill>", kWater},
     kRoster,
     {"Skills.xml:3:41: warning: skill 1 \"火\": special \"雷\" is no keyword (the keywords: 雨 "
      "増幅 デス 連鎖 噴火 帰化 陥穽 税): it does nothing [special]",
      "0 errors, 1 warning"}},
    {"OptionsWithoutSpecial",
     {"<skill><shortname>火</shortname><special></special><option>3</option></skill>", kWater},
     kRoster,
     {"Skills.xml:3:59: warning: skill 1 \"火\": option values without a special are never read "
      "[special]",
      "0 errors, 1 warning"}},
    {"OptionElementTheSpecialDoesNotUse",
     {"<skill><shortname>火</shortname><special>デス</special><option_element>火</option_element></"
      "skill>",
      "<skill><shortname>水</shortname><option_element>水</option_element></skill>"},
     kRoster,
     {"Skills.xml:3:69: warning: skill 1 \"火\": option_element \"火\" is not used by special "
      "\"デス\" (only 雨 増幅 帰化 税 use it) [option-element]",
      "Skills.xml:4:48: warning: skill 2 \"水\": option_element \"水\" is not used by a skill "
      "without a special (only 雨 増幅 帰化 税 use it) [option-element]",
      "0 errors, 2 warnings"}},
    {"OptionElementThatIsNoElement",
     {"<skill><shortname>火</shortname><special>雨</special><option_element>火炎</option_element></"
      "skill>",
      "<skill><shortname>水</shortname><special>帰化</special><option_element>火水</"
      "option_element></skill>"},
     kRoster,
     {"Skills.xml:3:68: warning: skill 1 \"火\": option_element \"火炎\": \"炎\" is no element "
      "(the elements: 剣 火 水 地 風 白) [option-element]",
      "Skills.xml:4:69: warning: skill 2 \"水\": option_element \"火水\" is not one element name "
      "(剣 火 水 地 風 白): 帰化 compares it whole, so it never matches [option-element]",
      "0 errors, 2 warnings"}},
    {"GetskillNamingNoSkill",
     {"<skill><shortname>火</shortname><getskill>水竜</getskill></skill>", kWater},
     kRoster,
     {"Skills.xml:3:42: warning: skill 1 \"火\": getskill \"水竜\": \"竜\" names no skill "
      "[getskill]",
      "0 errors, 1 warning"}},
    {"TwoSkillsWithOneShortname",
     {kFire, kWater, "<skill><shortname>火</shortname></skill>"},
     kRoster,
     {"Skills.xml:5:19: warning: skill 3 \"火\": shortname \"火\" is also skill 1's: a roster "
      "token gives both skills, getskill only the first [shortname]",
      "0 errors, 1 warning"}},
    {"MaintainedWithNothingThatWorks",
     {"<skill><shortname>火</shortname><keep>1</keep></skill>",
      "<skill><shortname>水</shortname><keep>1</keep><prevent>50</prevent></skill>",
      "<skill><shortname>地</shortname><keep>1</keep><protection>火</protection></skill>",
      "<skill><shortname>風</shortname><keep>1</keep><special>陥穽</special></skill>"},
     kRoster,
     {"Skills.xml:3:38: warning: skill 1 \"火\": maintained (keep 1), but nothing of it works "
      "while maintained (protection, prevent, 陥穽 税): it only costs an action right each turn "
      "[keep]",
      "0 errors, 1 warning"}},
    {"PreventOutsideAPercent",
     {"<skill><shortname>火</shortname><prevent>101</prevent></skill>",
      "<skill><shortname>水</shortname><prevent>-1</prevent></skill>"},
     kRoster,
     {"Skills.xml:3:41: warning: skill 1 \"火\": prevent 101 is outside 0 to 100 (the percent of "
      "damage let through while maintained) [prevent]",
      "Skills.xml:4:41: warning: skill 2 \"水\": prevent -1 is outside 0 to 100 (the percent of "
      "damage let through while maintained) [prevent]",
      "0 errors, 2 warnings"}},
    {"BreflectNeitherZeroNorOne",
     {"<skill><shortname>火</shortname><breflect>2</breflect></skill>",
      "<skill><shortname>水</shortname><breflect>yes</breflect></skill>",
      "<skill><shortname>地</shortname><breflect>0</breflect></skill>"},
     kRoster,
     {"Skills.xml:3:42: warning: skill 1 \"火\": breflect \"2\" is neither 0 nor 1; it is read as "
      "0 [breflect]",
      "Skills.xml:4:42: warning: skill 2 \"水\": breflect \"yes\" is neither 0 nor 1; it is read "
      "as 0 [breflect]",
      "0 errors, 2 warnings"}},
    {"RosterTokenNamingNoSkill",
     {kFire, kWater},
     "2\n40 1 2 火竜水 one\n40 1 2 水 two\n",
     {"chara.txt:2:10: warning: entry 1: \"竜\" names no skill [roster-skill]",
      "0 errors, 1 warning"}},
    {"SingleByteCharacterInAShortnameString",
     {kFire, kWater},
     "2\n40 1 2 火a水 one\n40 1 2 水 two\n",
     {"chara.txt:2:10: warning: entry 1: the single-byte character \"a\" in the shortname string "
      "shifts every token after it [roster-shift]",
      "0 errors, 1 warning"}},
    {"TwoSingleByteCharactersMakeOneToken",
     {kFire, "<skill><shortname>ab</shortname></skill>"},
     "2\n40 1 2 ab火 one\n40 1 2 ab two\n",
     {"0 errors, 0 warnings"}},
    {"EntriesBeyondTheSecond",
     {kFire, kWater},
     "4\n40 1 2 火 one\n40 1 2 水 two\n 40 1 2 火 three\n40 1 2 火 four\n",
     {"chara.txt:4:2: note: entries 3 to 4 are never played by skill-battle, which plays the "
      "first two (a tournament plays them all)",
      "0 errors, 0 warnings, 1 note"}},
    {"OneEntryBeyondTheSecond",
     {kFire, kWater},
     "3\n40 1 2 火 one\n40 1 2 水 two\n40 1 2 火 three\n",
     {"chara.txt:4:1: note: entry 3 is never played by skill-battle, which plays the first two "
      "(a tournament plays them all)",
      "0 errors, 0 warnings, 1 note"}},
    // Numbers as skill-battle reads them: atoi's leading ASCII digits.
    {"NumberTextsReadOtherwiseThanTheyLook",
     {"<skill><shortname>火</shortname><damage>１４</damage><cure>fourteen</cure>"
      "<maxuse>2回</maxuse><limited>+3</limited></skill>",
      "<skill><shortname>水</shortname><cure>－３</cure><special>デス</special>"
      "<option>５０</option><option>x</option><option>-7</option></skill>"},
     kRoster,
     {"Skills.xml:3:40: warning: skill 1 \"火\": damage \"１４\" is written in full-width digits, "
      "which read as 0: write 14 [number]",
      "Skills.xml:3:57: warning: skill 1 \"火\": cure \"fourteen\" is no number and reads as 0: "
      "write it in digits (0-9) [number]",
      "Skills.xml:3:80: warning: skill 1 \"火\": maxuse \"2回\" reads as 2: only its leading "
      "digits count [number]",
      "Skills.xml:4:38: warning: skill 2 \"水\": cure \"－３\" is written in full-width digits, "
      "which read as 0: write -3 [number]",
      "Skills.xml:4:76: warning: skill 2 \"水\": option 1 \"５０\" is written in full-width "
      "digits, which read as 0: write 50 [number]",
      "Skills.xml:4:95: warning: skill 2 \"水\": option 2 \"x\" is no number and reads as 0: "
      "write it in digits (0-9) [number]",
      "0 errors, 6 warnings"}},
    {"LevelThatIsNoLevel",
     {"<skill><shortname>火</shortname><level>3</level></skill>",
      "<skill><shortname>水</shortname><level>-1</level></skill>"},
     kRoster,
     {"Skills.xml:3:39: warning: skill 1 \"火\": level 3 is no level (0, 1 or 2): the skill is "
      "never paid for, so never chosen [level]",
      "Skills.xml:4:39: warning: skill 2 \"水\": level -1 is no level (0, 1 or 2): the skill is "
      "never paid for, so never chosen [level]",
      "0 errors, 2 warnings"}},
    // A value the reader took that leaves a character unable to play; a
    // field it refused (sense "x") has its error and no warning.
    {"RosterValuesThatPlayNothing",
     {kFire, kWater},
     "2\n0 0 0 火 one\n-5 1 x 水 two\n",
     {"chara.txt:2:1: warning: entry 1: hp 0 is 0 or below: the character is defeated in turn 1 "
      "whatever it does; write 1 or more [roster-value]",
      "chara.txt:2:1: warning: entry 1: moves 0 gives no action right: the character never uses "
      "a skill; write 1 or more [roster-value]",
      "chara.txt:2:1: warning: entry 1: sense 0 gives no panel rows: only its level 0 skills, "
      "which need no panels, can be paid for; write 1 or more [roster-value]",
      "chara.txt:3:1: warning: entry 2: hp -5 is 0 or below: the character is defeated in turn 1 "
      "whatever it does; write 1 or more [roster-value]",
      "chara.txt:3:6: error: entry 2, field sense: \"x\" is not a number", "1 error, 4 warnings"}},
};

// The rows run as Warnings/CheckLines.ReportsEachLineWhole/ followed by the row's name, which can
// be given to --gtest_filter to run one alone.
INSTANTIATE_TEST_SUITE_P(Warnings, CheckLines, ::testing::ValuesIn(kWarningCases), caseName);

// A program run in a folder: exit status and what it printed.
// Faults: each one reported, in file order, the reading going on past each
// one it can; a document that stops being readable ends the reading there,
// with the faults before it reported.
const std::string kOverlong(kMaxTextBytes + 1, 'x');

const CheckCase kFaultCases[] = {
    {"EveryFaultOfAFileAtOnce",
     {
         "<name>early</name>",
         "<skill><level>1</level><shortname>火</shortname><cost>火</cost><cost>水</cost>"
         "<cost>地</cost><cost>風</cost></skill>",
         "<skill><shortname>水</shortname><special>雨</special><option>1</option>"
         "<special>税</special><option>2</option></skill>",
         "<skill><shortname>地</shortname><name>" + kOverlong + "</name></skill>",
         "<skill><shortname>風風</shortname><name>café</name></skill>",
         "<skill><name>x</name></skill>",
         "<skill><shortname>剣</shortname><special>デス</special><option>1</option>"
         "<option>2</option><option>3</option><option>4</option><option>5</option>"
         "<option>6</option><option>7</option></skill>",
     },
     "3\n40 x 2 火 one\n40 1 9999 水 two\n",
     {
         "Skills.xml:3:7: error: element 'name' before the first 'skill' element: it belongs to no "
         "skill",
         "Skills.xml:4:82: error: skill 1: a third 'cost' text (a skill holds at most 2 cost "
         "strings)",
         "Skills.xml:5:79: error: skill 2: a second 'special' (a skill holds one special)",
         "Skills.xml:6:38: error: skill 3: the text of 'name' is 100 bytes in Shift_JIS (a text "
         "holds at most 99 bytes)",
         "Skills.xml:7:19: error: skill 4: the shortname is 4 bytes in Shift_JIS; it must be "
         "exactly 2 bytes (one double-byte character), or the ShortnameIndex no longer lines up",
         "Skills.xml:7:39: error: character U+00E9 has no Shift_JIS form",
         "Skills.xml:8:8: error: skill 5 (started on line 8) has no shortname; every skill needs "
         "exactly one shortname of 2 bytes (one double-byte character), or the ShortnameIndex no "
         "longer lines up",
         "Skills.xml:9:151: error: skill 6: more than 5 'option' values for its special (a special "
         "holds at most 5)",
         "chara.txt:2:4: error: entry 1, field moves: \"x\" is not a number",
         "chara.txt:3:6: error: entry 2, field sense: 9999 is above the largest sense 1000",
         "chara.txt:3:17: error: entry 3, field hp: missing, the file ends after 2 complete "
         "entries of the 3 the count says",
         "11 errors, 0 warnings",
     }},
    {"EndsAtAnInvalidByteWithTheFaultsBeforeIt",
     {"<skill><shortname>火</shortname><special>雨</special><special>税</special></skill>",
      "<skill><shortname>水</shortname><name>\xFF</name><cost>a</cost><cost>b</cost><cost>c"
      "</cost></skill>"},
     kRoster,
     {"Skills.xml:3:61: error: skill 1: a second 'special' (a skill holds one special)",
      "Skills.xml:4:38: error: byte 0xFF at byte offset 173 is not valid UTF-8",
      "2 errors, 0 warnings"}},
    // A name that cannot be written in Shift_JIS is one error, not also an
    // element that is no field.
    {"ElementNameWithoutShiftJisForm",
     {"<skill><shortname>火</shortname><nämé>1</nämé></skill>", kWater},
     kRoster,
     {"Skills.xml:3:38: error: character U+00E4 has no Shift_JIS form (in an element name)",
      "1 error, 0 warnings"}},
    // The entries a count below two counts are still read.
    {"CountBelowTwo",
     {kFire, kWater},
     "1\n40 1 x 火竜 one\n40 1 2 水 two\n",
     {"chara.txt:1:1: error: count: 1 is below 2, a match needs two characters",
      "chara.txt:2:6: error: entry 1, field sense: \"x\" is not a number",
      "chara.txt:2:10: warning: entry 1: \"竜\" names no skill [roster-skill]",
      "2 errors, 1 warning"}},
    // One entry's line without its name: the reader takes the next line's
    // hp for it and every later entry one field on, with faults of their
    // own; read a line an entry, the file has one fault.
    {"AMissingNameIsOneFaultOfItsLine",
     {kFire, kWater},
     "4\n40 1 2 火水\n40 1 2 水 two\n40 1 2 火 three\n40 1 2 水 four\n",
     {"chara.txt:2:12: error: entry 1: its line holds 4 fields where an entry has 5 (hp moves "
      "sense shortnames name): the name is missing, and skill-battle would read every field "
      "after it one place on",
      "chara.txt:4:1: note: entries 3 to 4 are never played by skill-battle, which plays the first "
      "two (a tournament plays them all)",
      "1 error, 0 warnings, 1 note"}},
    {"FieldsMissingOrTooManyAndTheLinesOtherFaults",
     {kFire, kWater},
     "3\n40 1 2\n40 x 2 水\n40 1 2 火 the third\n",
     {"chara.txt:2:7: error: entry 1: its line holds 3 fields where an entry has 5 (hp moves "
      "sense shortnames name): the shortnames and name are missing, and skill-battle would read "
      "every field after it one place on",
      "chara.txt:3:4: error: entry 2, field moves: \"x\" is not a number",
      "chara.txt:3:10: error: entry 2: its line holds 4 fields where an entry has 5 (hp moves "
      "sense shortnames name): the name is missing, and skill-battle would read every field "
      "after it one place on",
      "chara.txt:4:1: note: entry 3 is never played by skill-battle, which plays the first two (a "
      "tournament plays them all)",
      "chara.txt:4:15: error: entry 3: its line holds 6 fields where an entry has 5 (hp moves "
      "sense shortnames name): skill-battle would read the fields beyond the name as the next "
      "entry's (a name or a shortname string holds no blanks)",
      "4 errors, 0 warnings, 1 note"}},
    // Entries written across lines are no fault of the layout: the reader's
    // faults are reported as they are.
    {"EntriesAcrossLinesKeepTheReadersFaults",
     {kFire, kWater},
     "2 40 1 2 火 one 40 1 x 水\n",
     {"chara.txt:1:22: error: entry 2, field sense: \"x\" is not a number",
      "chara.txt:1:26: error: entry 2, field name: missing, the file ends after 1 complete "
      "entries of the 2 the count says",
      "2 errors, 0 warnings"}},
    // Quoted Shift_JIS is shown as its characters; a pair that is no
    // character as its bytes.
    {"QuotedTokensDecoded",
     {kFire, kWater},
     "2\n防御 1 2 火 one\n40 1 2 水 two\n",
     {"chara.txt:2:1: error: entry 1, field hp: \"防御\" is not a number", "1 error, 0 warnings"}},
};

// A second instantiation on the same fixture needs a prefix of its own; Warnings and Faults keep
// the two tables apart in the test names.
INSTANTIATE_TEST_SUITE_P(Faults, CheckLines, ::testing::ValuesIn(kFaultCases), caseName);

// In a Shift_JIS roster a quoted token is shown as its characters and only
// the bytes that make none as \xNN (85 40 is no character of the table).
TEST(Check, QuotesShiftJisAsItsCharactersAndOnlyTheRestAsBytes) {
  // The catalogue is a clean one, so the roster's bad token is the one problem in the report.
  TempDir folder;
  writeFile(folder.file("Skills.xml"), catalogueOf({kFire, kWater}));
  writeFile(folder.file("chara.txt"),
            sjis("2\n40 1 2 火 one\n40 1 防") + "\x85\x40" + sjis(" 水 two\n"));
  EXPECT_EQ(checkLines(folder),
            (std::vector<std::string>{
                "chara.txt:3:6: error: entry 2, field sense: \"防\\x85\\x40\" is not a number",
                "1 error, 0 warnings"}));
}

// The bytes converted by iconv, as a user converts a file.
std::string iconvConverted(const std::string& bytes, const std::string& from,
                           const std::string& to) {
  // The folder exists only during this call; the result is read into the returned string before
  // the folder goes.
  TempDir scratch;
  writeFile(scratch.file("in"), bytes);
  // The shell does the redirection, so iconv's output reaches the file without passing through the
  // test. The single quotes keep a blank in the temporary path from splitting it.
  const std::string command = "iconv -f " + from + " -t " + to + " '" + scratch.file("in") +
                              "' > '" + scratch.file("out") + "'";
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
  // in a function that returns a string. After a failed conversion the test therefore goes on with
  // whatever the output file holds.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return readFile(scratch.file("out"));
}

// The expected lines for this roster depend on the shipped file's content, such as its four
// entries, so editing the example can change what the encoding tests expect.
std::string shippedRoster() { return readFile(std::string(EXAMPLES_DIR) + "/chara.txt"); }
// CP932 is also the table named in the commands that check prints, so converting there and back
// uses one table in both directions.
std::string shippedRosterInUtf8() { return iconvConverted(shippedRoster(), "CP932", "UTF-8"); }
// Three bytes, which is why the expected commands use tail -c +4: output starts with the fourth
// byte.
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The lines of check on the folder, its path left out wherever it stands
// (the commands in a message name the file with it).
std::vector<std::string> checkLinesAnywhere(const TempDir& folder) {
  // The slash is part of the prefix, so "/tmp/x/chara.txt" becomes "chara.txt" and not
  // "/chara.txt".
  const std::string prefix = folder.path().string() + "/";
  std::vector<std::string> lines = checkLines(folder);
  for (std::string& line : lines) {
    // The search begins again at the start after each removal and ends when none is left; each
    // round shortens the line, so the loop ends. The command in an encoding error names files
    // several times, and each name carries the folder.
    for (size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
  }
  return lines;
}

// The message without file and position, which the rows put before it, since they differ: 2:9 for
// the shipped roster, 2:8 for the small one. The command writes a second file and then moves it
// over the first, because redirecting straight to chara.txt would empty it before iconv had read
// it.
const std::string kUtf8Error =
    "error: the file is in UTF-8, but skill-battle reads it as Shift_JIS (CP932): its shortnames "
    "would name no skill and its names print garbled; convert it with: iconv -f UTF-8 -t CP932 "
    "chara.txt > chara-sjis.txt && mv chara-sjis.txt chara.txt";
// Here two things have to happen, so the command is a pipe: tail drops the three bytes of the
// mark, then iconv converts what is left.
const std::string kMarkedUtf8Error =
    "error: the file begins with a UTF-8 byte order mark (EF BB BF) and is in UTF-8, but "
    "skill-battle reads it as Shift_JIS (CP932), the mark as part of the count; convert it "
    "without the mark with: tail -c +4 chara.txt | iconv -f UTF-8 -t CP932 > chara-sjis.txt && "
    "mv chara-sjis.txt chara.txt";
// The rest of this file is already Shift_JIS, so the command has no iconv step; converting it as
// if it were UTF-8 would fail or spoil the names.
const std::string kMarkError =
    "error: the file begins with a UTF-8 byte order mark (EF BB BF), which skill-battle reads as "
    "part of the count; remove it with: tail -c +4 chara.txt > chara-sjis.txt && mv "
    "chara-sjis.txt chara.txt";
// Begins in mid-sentence: the rows put the position and "error: byte 0x82" or "error: byte 0x83"
// before it.
const std::string kLoneLeadError =
    " ends the field, but it is the first byte of a double-byte Shift_JIS character, whose second "
    "byte is missing (is the file cut inside a character?): complete the character or remove the "
    "byte";
const std::string kUnplayedEntries =
    "chara.txt:4:1: note: entries 3 to 4 are never played by skill-battle, which plays the "
    "first two (a tournament plays them all)";

// A row for rosters given as raw bytes. CheckCase converts its roster from UTF-8, which would hide
// just the faults these rows are about.
struct EncodingCase {
  const char* what;
  // The shipped rosters need the shipped skills, or their tokens would name none and add warnings;
  // the small rosters bring a small catalogue that has their shortnames.
  std::vector<std::string> skills;  // empty: the shipped Skills.xml
  // A function rather than a string, so that reading the example and running iconv wait until the
  // row's test runs. The table itself is built before main, where a failed EXPECT inside
  // iconvConverted would belong to no test.
  std::function<std::string()> roster;
  std::vector<std::string> expected;
};

// Same purpose as the overload for CheckCase: a failing row is shown by its name.
void PrintTo(const EncodingCase& row, std::ostream* out) { *out << row.what; }

// caseName cannot be used here because its parameter type is tied to CheckCase.
std::string encodingCaseName(const ::testing::TestParamInfo<EncodingCase>& info) {
  return info.param.what;
}

class CheckRosterEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(CheckRosterEncoding, ReportsARosterThatIsNotShiftJis) {
  const EncodingCase& row = GetParam();
  TempDir folder;
  // Both shipped files are placed first and then overwritten where the row says so; a row with
  // empty skills thus keeps the shipped catalogue.
  placeExamples(folder);
  if (!row.skills.empty()) writeFile(folder.file("Skills.xml"), catalogueOf(row.skills));
  // Written as the function returns it, without sjis(): the encoding is what is being tested.
  writeFile(folder.file("chara.txt"), row.roster());
  // The variant that strips the folder anywhere is needed because the expected commands name
  // chara.txt inside the message.
  EXPECT_EQ(checkLinesAnywhere(folder), row.expected);
}

// In UTF-8, 繽喉 (Shift_JIS E3 8F 8D 41) reads as U+33CD and "A": valid
// UTF-8, but no Japanese text.
const std::string kShiftJisAlsoUtf8 = sjis("2\n40 1 2 繽喉 one\n40 1 2 繽喉 two\n");

// A byte order mark gives two errors at 1:1, one for the encoding and one for the count, whose
// text is the mark followed by 4. With no readable count these rows expect no note on entries 3
// and 4 either. In LoneLeadByteAtTheEndOfAName, 火 takes byte columns 8 and 9 and "one" 11 to 13,
// so the byte 82 is at 2:14; the carriage return after it is not taken as its second byte.
const EncodingCase kEncodingCases[] = {
    {"ShippedRoster", {}, shippedRoster, {kUnplayedEntries, "0 errors, 0 warnings, 1 note"}},
    {"ShippedRosterInUtf8",
     {},
     shippedRosterInUtf8,
     {"chara.txt:2:9: " + kUtf8Error, kUnplayedEntries, "1 error, 0 warnings, 1 note"}},
    {"ShippedRosterInUtf8WithAByteOrderMark",
     {},
     [] { return kByteOrderMark + shippedRosterInUtf8(); },
     {"chara.txt:1:1: " + kMarkedUtf8Error,
      "chara.txt:1:1: error: count: \"\\xEF\\xBB\\xBF4\" is not a number", "2 errors, 0 warnings"}},
    {"ShiftJisAfterAByteOrderMark",
     {},
     [] { return kByteOrderMark + shippedRoster(); },
     {"chara.txt:1:1: " + kMarkError,
      "chara.txt:1:1: error: count: \"\\xEF\\xBB\\xBF4\" is not a number", "2 errors, 0 warnings"}},
    // Kana and kanji in UTF-8 that are also valid Shift_JIS pairs: 火 is
    // E7 81 AB, あい E3 81 82 E3 81 84.
    {"Utf8ThatIsAlsoValidShiftJis",
     {kFire, kWater},
     [] { return std::string("2\n40 1 2 火 あい\n40 1 2 火 two\n"); },
     {"chara.txt:2:8: " + kUtf8Error, "1 error, 0 warnings"}},
    {"ShiftJisThatIsAlsoValidUtf8",
     {"<skill><shortname>繽</shortname></skill>", "<skill><shortname>喉</shortname></skill>"},
     [] { return kShiftJisAlsoUtf8; },
     {"0 errors, 0 warnings"}},
    {"LoneLeadByteAtTheEndOfAName",
     {kFire, kWater},
     [] { return sjis("2\n40 1 2 火 one") + "\x82" + sjis("\r\n40 1 2 水 two\n"); },
     {"chara.txt:2:14: error: byte 0x82" + kLoneLeadError, "1 error, 0 warnings"}},
    {"FileCutInsideItsLastCharacter",
     {},
     [] {
       const std::string whole = shippedRoster();
       // Dropping three bytes has to leave the first byte of a double-byte character at the end,
       // here the 0x83 of the expected message. This depends on how the shipped file ends: another
       // last name or line ending would need another number.
       return whole.substr(0, whole.size() - 3);
     },
     {kUnplayedEntries, "chara.txt:5:36: error: byte 0x83" + kLoneLeadError,
      "1 error, 0 warnings, 1 note"}},
};

// The rows carry their own name function and fixture; otherwise they are registered like the two
// CheckLines tables.
INSTANTIATE_TEST_SUITE_P(Encodings, CheckRosterEncoding, ::testing::ValuesIn(kEncodingCases),
                         encodingCaseName);

// The rosters of the reference matches are Shift_JIS: none is taken for
// another encoding.
TEST(Check, FindsNoEncodingFaultInTheReferenceRosters) {
  const std::filesystem::path golden = std::filesystem::path(TEST_FIXTURES_DIR) / "golden";
  // Counts the matches that were checked, for the assertion after the loop.
  int folders = 0;
  // Each entry of the golden folder is taken as a match with its own Skills.xml and chara.txt, so
  // a new reference match is covered without a change here.
  for (const auto& match : std::filesystem::directory_iterator(golden)) {
    // A new folder for each match, so no file of the match before can stand in for one of this
    // match.
    TempDir folder;
    for (const char* name : {"Skills.xml", "chara.txt"}) {
      writeFile(folder.file(name), readFile((match.path() / name).string()));
    }
    // Warnings and notes are allowed: the claim is that these inputs, which were really played,
    // hold no error.
    EXPECT_EQ(checkFolder(folder.path().string()).errors(), 0u) << match.path();
    folders += 1;
  }
  // Without this an empty golden folder would let the test pass with nothing checked.
  EXPECT_GT(folders, 0);
}

// Keeps the two streams apart, because check puts its report on standard output and its usage
// errors on standard error.
struct ProgramRun {
  // -1 is no exit status a program can give, so a run that did not end normally cannot pass for
  // success or for a plain rejection.
  int status = -1;
  std::string out;
  std::string err;
};

// The arguments go to the shell as they are, so one string can hold several options; a caller must
// quote an argument that has blanks or shell characters, as the --folder and sh -c calls below do.
ProgramRun runIn(const TempDir& folder, const std::string& program,
                 const std::string& arguments = "") {
  // The redirections name files relative to the folder just entered, and the shell creates them
  // before the program starts. Standard input comes from /dev/null so that a program that reads it
  // sees the end at once and the test cannot hang.
  const std::string command = "cd '" + folder.path().string() + "' && '" + program + "' " +
                              arguments + " >run.out 2>run.err </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  // std::system returns a wait status, not the exit code: on Linux an exit with 1 comes back as
  // 256, and WEXITSTATUS takes the 1 out of it.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(folder.file("run.out"));
  run.err = readFile(folder.file("run.err"));
  // The captures are removed so that the folder holds just its input files again; several tests
  // run programs in the same folder one after the other.
  std::filesystem::remove(folder.file("run.out"));
  std::filesystem::remove(folder.file("run.err"));
  return run;
}

// Text after the last newline is left out: "a\nb" gives one line, "a". Empty text gives an empty
// list, on which front() and back() must not be called.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The end is set in the condition, and the step moves the start past the newline, so two
  // newlines in a row give an empty line between them.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// What check prints for skill-battle's one message: "NAME: line L, column
// C: what" as "NAME:L:C: error: what", "NAME: line L: what" as "NAME:L:
// error: what", "NAME: what" as "NAME: error: what". The roster's messages
// ("NAME: line L, entry 1, field hp: what") name no column, which check
// adds: there the line must begin with "NAME:L:" and end with ": error:
// entry 1, field hp: what".
struct ExpectedLine {
  // What the line must start with: the file name and as much of the position as skill-battle
  // gives, or the whole message.
  std::string begin;
  // What the line must end with; empty when begin already says all, and then the comparison of the
  // end holds for any line.
  std::string end;
  bool matches(const std::string& line) const {
    // The length is tested first for two reasons: begin and end may not overlap in a short line,
    // and the subtraction on the next line is unsigned and would wrap for a line shorter than end.
    return line.size() >= begin.size() + end.size() && line.rfind(begin, 0) == 0 &&
           line.compare(line.size() - end.size(), end.size(), end) == 0;
  }
};

ExpectedLine checkFormOf(const std::string& message) {
  const size_t colon = message.find(": ");
  const std::string name = message.substr(0, colon);
  std::string rest = message.substr(colon + 2);
  // No line number at all, as for a file that cannot be opened: the text follows the name
  // directly.
  if (rest.rfind("line ", 0) != 0) return {name + ": error: " + rest, ""};
  // Five characters are "line " with its blank, so the number now stands first.
  rest.erase(0, 5);
  // The leading digits. If the rest held nothing else, find_first_not_of would give npos and
  // substr would take it whole.
  const std::string line = rest.substr(0, rest.find_first_not_of("0123456789"));
  rest.erase(0, line.size());
  // Tested before the other two forms because a roster message also goes on with a comma after the
  // line number; only the word column tells them apart.
  if (rest.rfind(", column ", 0) == 0) {
    rest.erase(0, 9);
    const std::string column = rest.substr(0, rest.find_first_not_of("0123456789"));
    // The 2 skips the colon and blank behind the column: "7: what" has a column of one digit, so
    // the text starts at index 3.
    return {name + ":" + line + ":" + column + ": error: " + rest.substr(column.size() + 2), ""};
  }
  if (rest.rfind(": ", 0) == 0) return {name + ":" + line + ": error: " + rest.substr(2), ""};
  return {name + ":" + line + ":", ": error: " + rest.substr(2)};
}

// skill-battle's message for a rejected folder, in check's form. A roster
// that cannot be read makes it print "File not found." only.
ExpectedLine expectedError(const ProgramRun& battle) {
  // skill-battle gives no reason here, so the expected text stops after "cannot be", and whatever
  // reason check adds is accepted.
  if (battle.out == "File not found.\n") return {"chara.txt: error: cannot be", ""};
  // Just the first line is compared; if there is no newline, find gives npos and the whole text is
  // used.
  return checkFormOf(battle.err.substr(0, battle.err.find('\n')));
}

// Takes skill-battle's own message as the expectation, so a reworded message there needs no edit
// here but must be reworded in check too. The folder must hold both input files already.
void expectReported(const TempDir& folder) {
  const ProgramRun battle = runIn(folder, BATTLE_PROGRAM);
  // If skill-battle plays the input there is no message to compare, so the function returns at
  // once. That leaves this function only; the calling test goes on.
  ASSERT_EQ(battle.status, 1) << battle.err;
  const ExpectedLine expected = expectedError(battle);
  const ProgramRun check = runIn(folder, BATTLE_LAB_PROGRAM, "check");
  EXPECT_EQ(check.status, 1);
  // Faults in the files are check's result and belong on standard output, with status 1; standard
  // error stays empty.
  EXPECT_EQ(check.err, "");
  bool found = false;
  // One matching line is enough. check reads on after a fault and may list more, while
  // skill-battle stops at its first.
  for (const std::string& line : linesOf(check.out)) found = found || expected.matches(line);
  EXPECT_TRUE(found) << "skill-battle: " << battle.out << battle.err << "check:\n" << check.out;
}

using bad_inputs::InputCase;
using bad_inputs::Outcome;

// Runs over the input table of bad_inputs, where a row says whether skill-battle rejects or plays
// it.
class CheckErrors : public ::testing::TestWithParam<InputCase> {};

// Each input skill-battle rejects is an error of check with the same
// message; each input it plays has none.
TEST_P(CheckErrors, ReportsWhatSkillBattleRejects) {
  const InputCase& row = GetParam();
  TempDir folder;
  // placeInput and not writeFile, because the row describes how each of the two files is to be
  // placed.
  bad_inputs::placeInput(folder, "Skills.xml", row.catalogue);
  bad_inputs::placeInput(folder, "chara.txt", row.roster);
  if (row.outcome == Outcome::Rejected) {
    expectReported(folder);
  } else {
    // Warnings are allowed for an input that is played; an error here would mean that check
    // refuses what the game accepts.
    EXPECT_EQ(checkFolder(folder.path().string()).errors(), 0u);
  }
}

// The rows come from the shared header, so a row added there is also checked here, by comparing
// the two programs.
INSTANTIATE_TEST_SUITE_P(Check, CheckErrors, ::testing::ValuesIn(bad_inputs::kInputCases),
                         bad_inputs::rowName);

// With 105 copies five skills are beyond the hundredth, yet one error is expected and not five.
// expectReported first makes sure that the message is skill-battle's own.
TEST(Check, ReportsAHundredAndFirstSkillOnce) {
  TempDir folder;
  writeFile(folder.file("Skills.xml"), bad_inputs::catalogueOfCopies(105));
  writeFile(folder.file("chara.txt"), TWO_ENTRIES);
  expectReported(folder);
  // A second look in process, as expectReported accepts further error lines and so could not see
  // the error repeated.
  EXPECT_EQ(checkFolder(folder.path().string()).errors(), 1u);
}

// Errors always give status 1; with --strict warnings do too, unless their
// kind is allowed; notes never do (the roster of a tournament has more
// than two entries).
TEST(Check, ExitsWithOneOnErrorsAndWithStrictOnWarningsOfKindsNotAllowed) {
  // One folder serves the whole test, and its roster is rewritten from step to step: clean, then
  // with a note, then with a note and a warning. The order of the steps matters.
  TempDir folder;
  writeFile(folder.file("Skills.xml"), catalogueOf({kFire, kWater}));
  writeFile(folder.file("chara.txt"), sjis(kRoster));
  // The clean files come first, to show that --strict alone does not cause a failure.
  const ProgramRun clean = runIn(folder, BATTLE_LAB_PROGRAM, "check --strict");
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "0 errors, 0 warnings\n");
  EXPECT_EQ(clean.err, "");

  const std::string note =
      "chara.txt:4:1: note: entry 3 is never played by skill-battle, which plays the first two "
      "(a tournament plays them all)\n";
  writeFile(folder.file("chara.txt"), sjis("3" + kRoster.substr(1) + "40 1 2 火 three\n"));
  // The same output and status 0 are expected with and without --strict, since a note is not a
  // warning.
  for (const char* options : {"", "--strict"}) {
    const ProgramRun run = runIn(folder, BATTLE_LAB_PROGRAM, std::string("check ") + options);
    EXPECT_EQ(run.status, 0) << options;
    EXPECT_EQ(run.out, note + "0 errors, 0 warnings, 1 note\n");
  }

  // The third entry now names a skill that is not in the catalogue, which adds one warning of the
  // kind roster-skill. Its token starts at column 8, behind "40 1 2 ".
  writeFile(folder.file("chara.txt"), sjis("3" + kRoster.substr(1) + "40 1 2 竜 three\n"));
  const std::string warned = note +
                             "chara.txt:4:8: warning: entry 3: \"竜\" names no skill "
                             "[roster-skill]\n0 errors, 1 warning, 1 note\n";
  // Kinds can be given in one list with commas or by repeating --allow; both are tested. Allowing
  // speed alone does not excuse a roster-skill warning, hence the last 1.
  const std::pair<const char*, int> runs[] = {
      {"check", 0},
      {"check --strict", 1},
      {"check --strict --allow roster-skill", 0},
      {"check --strict --allow speed,roster-skill", 0},
      {"check --strict --allow speed --allow roster-skill", 0},
      {"check --strict --allow speed", 1},
  };
  for (const auto& [arguments, status] : runs) {
    const ProgramRun run = runIn(folder, BATTLE_LAB_PROGRAM, arguments);
    EXPECT_EQ(run.status, status) << arguments;
    // The same text for all six runs: --strict and --allow decide the exit status and do not hide
    // a warning from the report.
    EXPECT_EQ(run.out, warned) << arguments;
    EXPECT_EQ(run.err, "") << arguments;
  }
  // A misspelt kind must be refused, or a user would think a kind was allowed when it was not. The
  // comparison covers only the start of the message, so kinds added later in the list do not break
  // it.
  const ProgramRun unknown = runIn(folder, BATTLE_LAB_PROGRAM, "check --strict --allow spede");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err.rfind("battle-lab: --allow: 'spede' is no kind of warning (the kinds: "
                              "unknown-field, number, ",
                              0),
            0u)
      << unknown.err;
  // --allow without --strict is refused as well, since without --strict warnings do not affect the
  // status and there is nothing to allow.
  EXPECT_EQ(runIn(folder, BATTLE_LAB_PROGRAM, "check --allow speed").status, 1);

  // Files in another folder are named with it.
  TempDir elsewhere;
  // chara.txt stays as it was, with three entries. The roster is still checked without a
  // catalogue, so the note remains, but 竜 gives no warning now, as there are no skills to look it
  // up in: 1 error, 0 warnings, 1 note.
  std::filesystem::remove(folder.file("Skills.xml"));
  // Run from an empty folder, so the files can only come from --folder, and the report names them
  // with the path that was given.
  const ProgramRun missing =
      runIn(elsewhere, BATTLE_LAB_PROGRAM, "check --folder '" + folder.path().string() + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(linesOf(missing.out).front(),
            folder.file("Skills.xml") + ": error: cannot open: No such file or directory");
  EXPECT_EQ(linesOf(missing.out).back(), "1 error, 0 warnings, 1 note");
}

// A file of countless problems prints a bounded report that still counts
// every one.
TEST(Check, ListsTheFirstThousandProblemsAndCountsThemAll) {
  TempDir folder;
  // Derived from the limit, so the test follows a change of it; the 500 must agree with the number
  // in the line about unlisted problems below.
  const size_t problems = kMaxListedProblems + 500;
  std::string unknown;
  for (size_t i = 0; i < problems; ++i) unknown += "<x/>";
  writeFile(folder.file("Skills.xml"),
            catalogueOf({"<skill><shortname>火</shortname>" + unknown + "</skill>", kWater}));
  writeFile(folder.file("chara.txt"), sjis(kRoster));
  const ProgramRun run = runIn(folder, BATTLE_LAB_PROGRAM, "check");
  // Warnings alone leave the status at 0, however many there are, because --strict is not given.
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = linesOf(run.out);
  // The listed problems, then the line that says how many are left out, then the count. ASSERT,
  // because the indexes below need this size.
  ASSERT_EQ(lines.size(), kMaxListedProblems + 2);
  // The empty element fills columns 32 to 35, and the position given is the one behind it, 36.
  EXPECT_EQ(lines[0],
            "Skills.xml:3:36: warning: 'x' is no field of a skill and is ignored [unknown-field]");
  EXPECT_EQ(lines[kMaxListedProblems], "(500 more not listed)");
  // The count includes the 500 that were not listed, so a shortened report still tells the true
  // size of the problem.
  EXPECT_EQ(lines.back(), "0 errors, " + std::to_string(problems) + " warnings");
}

// The command that check gives converts the roster back into the shipped
// one, byte for byte.
TEST(Check, TheCommandOfAnEncodingErrorConvertsTheRoster) {
  // One roster for each of the three commands: convert, drop the mark and convert, drop the mark
  // only.
  const std::string rosters[] = {shippedRosterInUtf8(), kByteOrderMark + shippedRosterInUtf8(),
                                 kByteOrderMark + shippedRoster()};
  for (const std::string& roster : rosters) {
    TempDir folder;
    placeExamples(folder);
    writeFile(folder.file("chara.txt"), roster);
    // Run in the folder and without --folder, so the command in the message names chara.txt
    // without a path and works when the shell is started in that same folder.
    const ProgramRun before = runIn(folder, BATTLE_LAB_PROGRAM, "check");
    const std::string marker = " with: ";
    // The first occurrence is the right one, since the encoding error is listed before the other
    // problems of the roster.
    const size_t at = before.out.find(marker);
    ASSERT_NE(at, std::string::npos) << before.out;
    // From behind the marker to the end of that line. The length is the distance from the marker
    // to the newline, less the marker itself.
    const std::string command =
        before.out.substr(at + marker.size(), before.out.find('\n', at) - at - marker.size());
    // The command is put in single quotes for sh -c, so it must not contain a single quote; its
    // pipes and redirections are then handled by the inner shell.
    EXPECT_EQ(runIn(folder, "/bin/sh", "-c '" + command + "'").status, 0) << command;
    EXPECT_EQ(readFile(folder.file("chara.txt")), shippedRoster()) << command;
    // The repaired file has to satisfy check too: what remains is the note on entries 3 and 4,
    // which leaves the status at 0.
    EXPECT_EQ(runIn(folder, BATTLE_LAB_PROGRAM, "check").status, 0) << command;
  }
}

}  // namespace
