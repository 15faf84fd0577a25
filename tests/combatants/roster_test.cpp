/*
 * Checks the roster reader through its two entry points: parseRoster on text held in memory, and
 * loadRoster on files. Two tables drive the parse tests: one pairs layouts that must load with the
 * entries they give, the other pairs faults with the exact message each must produce. The load
 * tests then use fixture files, a temporary folder and a device to cover what depends on the file
 * itself: its name in messages, its absence and its size. After each rejected input whose roster
 * is inspected, that roster must be empty.
 */
#include "combatants/roster.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/japanese_text.h"
#include "catalogue/whole_file.h"
#include "combatants/combatants_support.h"

namespace {

using combatants_test::toSjis;
using test_support::TempDir;

// Given to the parser as the file name, so the expected messages of the fault table begin with
// this same text. Changing it means changing them too.
const std::string kRosterName = "chara.txt";

// The field order is the token order of a roster entry, and the tables rely on it: {100, 2, 3,
// "AB", "hero"} stands for the text "100 2 3 AB hero".
struct ExpectedEntry {
  int32_t hp;
  int32_t moves;
  int32_t sense;
  std::string shortnames;
  std::string name;
};

void expectEntries(const Roster& roster, const std::vector<ExpectedEntry>& expected) {
  // A fatal assertion, because the loop below indexes the roster by the expected count. It leaves
  // only this helper; the calling test goes on.
  ASSERT_EQ(roster.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    EXPECT_EQ(roster[k].hp, expected[k].hp);
    EXPECT_EQ(roster[k].moves, expected[k].moves);
    EXPECT_EQ(roster[k].sense, expected[k].sense);
    // The conversion stops at the first zero byte, so the 99-byte cases also show that a
    // terminator follows the last byte stored.
    EXPECT_EQ(std::string(roster[k].shortnames), expected[k].shortnames);
    EXPECT_EQ(std::string(roster[k].name), expected[k].name);
  }
}

// Hands over the size of the string along with its data, so a zero byte inside the text reaches
// the parser instead of ending the input there.
RosterStatus parse(const std::string& text, Roster& roster, std::string& error) {
  return parseRoster(text.data(), text.size(), kRosterName, roster, error);
}

// Files that read well, in every layout the tokens may take.
struct GoodCase {
  const char* label;
  std::string text;
  std::vector<ExpectedEntry> expected;
};

// Two shortnames joined without a blank, so that the reader must take them as one token.
const std::string kFireWater = std::string(jp::kFireName.sjis) + jp::kWaterName.sjis;
const std::string kHero = toSjis("勇者");
const std::string kDemon = toSjis("魔王");
// 表 and ソ end in the byte 0x5C, which a reader must not take for anything.
const std::string kBackslashBytes = toSjis("表ソ");
const std::string k99Bytes(kMaxTextBytes, 'n');
// The last byte differs from the rest, so a text that lost its end or was shifted would not
// compare equal.
const std::string k99Shortnames = std::string(kMaxTextBytes - 1, 's') + "t";

// Each text is a count followed by five tokens per entry, and the kind of white space between them
// must not matter. In "tokens spread over lines" the first 2 is the count, 100, 2, 3, AB and hero
// fill entry 1 across four line ends, and entry 2 starts in the middle of a line. That text also
// ends without a line feed, so the last token must be closed by the end of the input.
const GoodCase kGoodCases[] = {
    {"one line per entry",
     "2\n100 2 3 " + kFireWater + " " + kHero + "\n80 1 2 " + jp::kEarthName.sjis + " " + kDemon +
         "\n",
     {{100, 2, 3, kFireWater, kHero}, {80, 1, 2, jp::kEarthName.sjis, kDemon}}},
    {"CR LF line ends",
     "2\r\n100 2 3 AB hero\r\n80 1 2 CD demon\r\n",
     {{100, 2, 3, "AB", "hero"}, {80, 1, 2, "CD", "demon"}}},
    {"tokens spread over lines",
     "2\n100\n2\n\n3 AB\nhero 80 1\n2\nCD\ndemon",
     {{100, 2, 3, "AB", "hero"}, {80, 1, 2, "CD", "demon"}}},
    {"tabs and runs of blanks",
     "\t2\t\t100\t2   3\tAB\thero\n \t80 1 2 CD demon",
     {{100, 2, 3, "AB", "hero"}, {80, 1, 2, "CD", "demon"}}},
    {"a third entry is read",
     "3\n100 2 3 AB hero\n80 1 2 CD demon\n70 4 5 EF third\n",
     {{100, 2, 3, "AB", "hero"}, {80, 1, 2, "CD", "demon"}, {70, 4, 5, "EF", "third"}}},
    {"nothing after the last entry is read",
     "2\n100 2 3 AB hero\n80 1 2 CD demon\nnot a roster at all\x01\n",
     {{100, 2, 3, "AB", "hero"}, {80, 1, 2, "CD", "demon"}}},
    {"an incomplete entry beyond the count is ignored",
     "2\n1 1 1 A a\n2 2 2 B b\n3 3",
     {{1, 1, 1, "A", "a"}, {2, 2, 2, "B", "b"}}},
    {"signs, leading zeros and the 32-bit limits",
     "+2\n-2147483648 +0 -1 AB hero\n2147483647 007 -2147483648 CD demon\n",
     {{INT32_MIN, 0, -1, "AB", "hero"}, {INT32_MAX, 7, INT32_MIN, "CD", "demon"}}},
    {"the largest sense",
     "2\n1 1 1000 A a\n1 1 0 B b\n",
     {{1, 1, kMaxSense, "A", "a"}, {1, 1, 0, "B", "b"}}},
    {"texts of 99 bytes are stored whole",
     "2\n1 1 1 " + k99Shortnames + " " + k99Bytes + "\n1 1 1 B b\n",
     {{1, 1, 1, k99Shortnames, k99Bytes}, {1, 1, 1, "B", "b"}}},
    {"Shift_JIS bytes are kept as they are",
     "2\n1 1 1 " + kBackslashBytes + " " + kBackslashBytes + "\n1 1 1 B b\n",
     {{1, 1, 1, kBackslashBytes, kBackslashBytes}, {1, 1, 1, "B", "b"}}},
};

TEST(RosterParse, ReadsEveryLayout) {
  for (const GoodCase& c : kGoodCases) {
    SCOPED_TRACE(c.label);
    Roster roster;
    // Filled beforehand so that the check below proves a successful read clears the message.
    std::string error = "stale";
    // Stops the whole test at the first layout that fails, since comparing entries of an unread
    // roster would say nothing more.
    ASSERT_EQ(parse(c.text, roster, error), RosterStatus::Loaded) << error;
    EXPECT_EQ(error, "");
    expectEntries(roster, c.expected);
  }
}

// Every fault class, with the whole message it must give.
struct BadCase {
  const char* label;
  std::string text;
  std::string message;
};

const std::string kTwoEntries = "100 2 3 AB hero\n80 1 2 CD demon\n";

const BadCase kBadCases[] = {
    {"empty file", "", "chara.txt: line 1, count: missing, the file holds no tokens"},
    {"only blanks", " \r\n\t\n", "chara.txt: line 1, count: missing, the file holds no tokens"},
    {"count not a number", "two\n" + kTwoEntries,
     "chara.txt: line 1, count: \"two\" is not a number"},
    {"count below two", "1\n" + kTwoEntries,
     "chara.txt: line 1, count: 1 is below 2, a match needs two characters"},
    {"negative count", "\n\n-3\n" + kTwoEntries,
     "chara.txt: line 3, count: -3 is below 2, a match needs two characters"},
    {"count beyond 32 bits", "4294967298\n" + kTwoEntries,
     "chara.txt: line 1, count: \"4294967298\" is out of range (a number must fit 32 bits)"},
    {"fewer entries than the count", "3\n" + kTwoEntries,
     "chara.txt: line 3, entry 3, field hp: missing, the file ends after 2 complete entries of "
     "the 3 the count says"},
    {"a huge count with two entries", "2000000000\n" + kTwoEntries,
     "chara.txt: line 3, entry 3, field hp: missing, the file ends after 2 complete entries of "
     "the 2000000000 the count says"},
    {"an entry cut short", "2\n100 2 3 AB hero\n80 1 2 CD",
     "chara.txt: line 3, entry 2, field name: missing, the file ends after 1 complete entries of "
     "the 2 the count says"},
    {"hp not a number", "2\n100 2 3 AB hero\nabc 1 2 CD demon\n",
     "chara.txt: line 3, entry 2, field hp: \"abc\" is not a number"},
    {"digits followed by letters", "2\n100 12abc 3 AB hero\n80 1 2 CD demon\n",
     "chara.txt: line 2, entry 1, field moves: \"12abc\" is not a number"},
    {"a sign alone", "2\n100 2 - AB hero\n80 1 2 CD demon\n",
     "chara.txt: line 2, entry 1, field sense: \"-\" is not a number"},
    {"a decimal point", "2\n100 2 3 AB hero\n80 1.5 2 CD demon\n",
     "chara.txt: line 3, entry 2, field moves: \"1.5\" is not a number"},
    {"texts and numbers swapped", "2\n100 2 3 AB hero\n80 1 CD 2 demon\n",
     "chara.txt: line 3, entry 2, field sense: \"CD\" is not a number"},
    {"hp above 32 bits", "2\n2147483648 2 3 AB hero\n80 1 2 CD demon\n",
     "chara.txt: line 2, entry 1, field hp: \"2147483648\" is out of range (a number must fit 32 "
     "bits)"},
    {"hp below 32 bits", "2\n-2147483649 2 3 AB hero\n80 1 2 CD demon\n",
     "chara.txt: line 2, entry 1, field hp: \"-2147483649\" is out of range (a number must fit 32 "
     "bits)"},
    {"a very long run of digits", "2\n1 2 3 AB hero\n1 " + std::string(60, '9') + " 2 CD demon\n",
     "chara.txt: line 3, entry 2, field moves: \"" + std::string(40, '9') +
         "...\" is out of range (a number must fit 32 bits)"},
    {"sense above the largest", "2\n100 2 3 AB hero\n80 1 1001 CD demon\n",
     "chara.txt: line 3, entry 2, field sense: 1001 is above the largest sense 1000"},
    {"name of 100 bytes", "2\n100 2 3 AB " + std::string(kTextSize, 'n') + "\n80 1 2 CD demon\n",
     "chara.txt: line 2, entry 1, field name: 100 bytes, longer than 99"},
    {"shortnames of 100 bytes",
     "2\n100 2 3 AB hero\n80 1 2\n" + std::string(kTextSize, 's') + " demon\n",
     "chara.txt: line 4, entry 2, field shortnames: 100 bytes, longer than 99"},
    {"a zero byte in a name", "2\n100 2 3 AB he" + std::string(1, '\0') + "ro\n80 1 2 CD demon\n",
     "chara.txt: line 2, entry 1, field name: \"he\\x00ro\" holds a zero byte"},
    {"lines counted in a CR LF file", "2\r\n100 2 3 AB hero\r\n80 x 2 CD demon\r\n",
     "chara.txt: line 3, entry 2, field moves: \"x\" is not a number"},
    {"Shift_JIS where a number stands", "2\n100 2 3 AB hero\n" + kHero + " 1 2 CD demon\n",
     "chara.txt: line 3, entry 2, field hp: \"\\x97E\\x8E\\xD2\" is not a number"},
};

TEST(RosterParse, RejectsEveryFaultWithOneLine) {
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.label);
    Roster roster(1);  // a roster left from before must not survive a failed read
    std::string error;
    // Not fatal, unlike in the test of good layouts, so one run shows each case that fails.
    EXPECT_EQ(parse(c.text, roster, error), RosterStatus::Malformed);
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos);
    EXPECT_TRUE(roster.empty());
  }
}

// A one-line-per-entry roster with texts of the given lengths.
std::string rosterWithTexts(size_t shortnameBytes, size_t nameBytes) {
  // The second entry is fixed and valid, which satisfies the count of 2 and leaves the lengths in
  // the first entry to decide the result.
  return "2\n1 1 1 " + std::string(shortnameBytes, 's') + " " + std::string(nameBytes, 'n') +
         "\n1 1 1 B b\n";
}

// Both texts are first tried at the limit together, then each alone goes one byte over while the
// other has a single byte, so a failure points at one field. The roster is shared on purpose or
// not, but each call must give its own status whatever the one before left in it.
TEST(RosterParse, TextLimitLiesBetween99And100Bytes) {
  Roster roster;
  std::string error;
  EXPECT_EQ(parse(rosterWithTexts(kMaxTextBytes, kMaxTextBytes), roster, error),
            RosterStatus::Loaded);
  EXPECT_EQ(parse(rosterWithTexts(kMaxTextBytes + 1, 1), roster, error), RosterStatus::Malformed);
  EXPECT_EQ(parse(rosterWithTexts(1, kMaxTextBytes + 1), roster, error), RosterStatus::Malformed);
}

// Uses a name other than the shared one, to show that the prefix comes from the argument and is
// not fixed in the parser.
TEST(RosterParse, MessageNamesTheGivenFile) {
  Roster roster;
  std::string error;
  const std::string text = "x";
  EXPECT_EQ(parseRoster(text.data(), text.size(), "other.txt", roster, error),
            RosterStatus::Malformed);
  EXPECT_EQ(error, "other.txt: line 1, count: \"x\" is not a number");
}

TEST(RosterLoad, ReadsAFileWithCrLfTabsAndAThirdEntry) {
  Roster roster;
  std::string error;
  ASSERT_EQ(loadRoster(TEST_FIXTURES_DIR "/combatants/three_entries_crlf/chara.txt", roster, error),
            RosterStatus::Loaded)
      << error;
  // The sense of -1 in the second entry must load: sense has an upper limit but negative values
  // are accepted.
  expectEntries(roster, {{120, 2, 3, kFireWater, kHero},
                         {95, 3, -1, jp::kEarthName.sjis, kDemon},
                         {1, 1, 1, jp::kWindName.sjis, "third"}});
}

TEST(RosterLoad, ShortFileNamesItselfWithoutItsFolder) {
  Roster roster;
  std::string error;
  EXPECT_EQ(loadRoster(TEST_FIXTURES_DIR "/combatants/short_roster/chara.txt", roster, error),
            RosterStatus::Malformed);
  // The path given has folders in front, yet the message starts with the bare file name.
  EXPECT_EQ(error,
            "chara.txt: line 3, entry 3, field hp: missing, the file ends after 2 complete entries "
            "of the 3 the count says");
  EXPECT_TRUE(roster.empty());
}

// Both paths must give the same status and empty the roster that held one entry. The message is
// left unchecked.
TEST(RosterLoad, MissingOrUnreadableFileIsNotFound) {
  TempDir folder;
  const std::string unreadable[] = {folder.file("chara.txt"),  // absent
                                    folder.path().string()};   // a folder opens but reads nothing
  for (const std::string& path : unreadable) {
    SCOPED_TRACE(path);
    Roster roster(1);
    std::string error;
    EXPECT_EQ(loadRoster(path, roster, error), RosterStatus::NotFound);
    EXPECT_TRUE(roster.empty());
  }
}

// A file too large to be a roster is malformed, not missing: the run says
// so on standard error and fails.
TEST(RosterLoad, FileLargerThanTheBoundIsRefusedWithOneLine) {
  TempDir folder;
  const std::string sparse = folder.file("chara.txt");
  {
    // Creates an empty file and closes it before its size is changed by path.
    std::FILE* file = std::fopen(sparse.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  // Extends the empty file to 16777217 bytes, one more than the bound, without writing them. The
  // added range reads as zeros.
  ASSERT_EQ(truncate(sparse.c_str(), static_cast<off_t>(kMaxInputFileBytes) + 1), 0);
  // The device reports no useful size and never ends, so the bound has to hold on the bytes
  // actually read; a reader waiting for the end of the file would not return.
  const std::string paths[] = {sparse, "/dev/zero"};
  const std::string messages[] = {"chara.txt: larger than 16777216 bytes",
                                  "zero: larger than 16777216 bytes"};
  // Pairs paths and messages by index, so the two arrays must keep the same order and length.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(paths[i]);
    Roster roster(1);
    std::string error;
    EXPECT_EQ(loadRoster(paths[i], roster, error), RosterStatus::Malformed);
    EXPECT_EQ(error, messages[i]);
    EXPECT_TRUE(roster.empty());
  }
}

}  // namespace
