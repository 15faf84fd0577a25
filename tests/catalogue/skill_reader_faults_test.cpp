// Input the reader rejects: each with one message that names the file, the
// line and what is wrong, and a failed load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "catalogue/skill_reader.h"
#include "catalogue/skill_table.h"
#include "catalogue/whole_file.h"
#include "catalogue/xml_guards.h"
#include "catalogue_fixture.h"
#include "catalogue_test_support.h"
#include "test_support.h"

namespace {

using SkillReaderFaults = CatalogueTest;

// Loads a document that must be rejected, into a catalogue of its own, and
// returns the message.
std::string rejection(const std::string& xml) {
  auto catalogue = std::make_unique<Catalogue>();
  std::string error;
  EXPECT_FALSE(loadText(*catalogue, xml, error));
  EXPECT_EQ(error.rfind("Skills.xml: ", 0), 0u) << error;
  EXPECT_EQ(catalogue->skillCount, 0) << "a rejected catalogue counts no skills";
  return error;
}

std::string manySkills(int count) {
  std::string body;
  for (int i = 0; i < count; ++i) body += "\n" + skill("剣");
  return catalogue(body);
}

TEST_F(SkillReaderFaults, MissingFileNamesThePathAndTheReason) {
  setSkillDefaults(cat);
  std::string error;
  const std::string path = fixturePath("catalogue/no-such-folder/Skills.xml");
  EXPECT_FALSE(loadSkills(path, cat, error));
  EXPECT_EQ(error, path + ": cannot open: No such file or directory");
}

TEST_F(SkillReaderFaults, UnreadableFileNamesThePathAndTheReason) {
  setSkillDefaults(cat);
  std::string error;
  const std::string path = fixturePath("catalogue");  // a folder opens but cannot be read
  EXPECT_FALSE(loadSkills(path, cat, error));
  EXPECT_EQ(error, path + ": cannot read: Is a directory");
}

TEST_F(SkillReaderFaults, FileLargerThanTheBoundIsRefused) {
  setSkillDefaults(cat);
  test_support::TempDir folder;
  const std::string path = folder.file("Skills.xml");
  test_support::writeFile(path, "");
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxInputFileBytes) + 1), 0);
  std::string error;
  EXPECT_FALSE(loadSkills(path, cat, error));
  EXPECT_EQ(error, path + ": larger than 16777216 bytes");
  EXPECT_FALSE(loadSkills("/dev/zero", cat, error));
  EXPECT_EQ(error, "/dev/zero: larger than 16777216 bytes");
  // At the bound itself the file is read (and here found no catalogue).
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxInputFileBytes)), 0);
  EXPECT_FALSE(loadSkills(path, cat, error));
  EXPECT_EQ(error.find("larger than"), std::string::npos) << error;
}

// A reading first finds out whether the file has a fault and only then
// reads it again to place it; the second reading starts from the same
// ShortnameIndex, so sixty skills before the fault do not fill it twice over.
TEST_F(SkillReaderFaults, FaultAfterManySkillsIsPlacedAndNamedAsItself) {
  std::string body;
  for (int i = 0; i < 60; ++i) body += "\n" + skill("剣");
  body += "\n" + skill("火", "<special>雨</special><special>税</special>");
  const std::string message = rejection(catalogue(body));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("Skills.xml: line 63, column "));
  EXPECT_PRED_FORMAT2(containsText, message,
                      std::string("skill 61: a second 'special' (a skill holds one special)"));
}

TEST_F(SkillReaderFaults, NotWellFormedFileNamesLineColumnAndProblem) {
  setSkillDefaults(cat);
  std::string error;
  const std::string path = fixturePath("catalogue/malformed.xml");
  EXPECT_FALSE(loadSkills(path, cat, error));
  EXPECT_PRED_FORMAT2(containsText, error, std::string(path + ": line 5, column "));
  EXPECT_PRED_FORMAT2(containsText, error, std::string("expected end of tag 'name'"));
}

TEST_F(SkillReaderFaults, NotWellFormedInMemory) {
  EXPECT_PRED_FORMAT2(containsText, rejection("<root><skill>"), std::string("line 1, column 14: "));
  EXPECT_PRED_FORMAT2(containsText, rejection(""), std::string("Skills.xml: "));
  EXPECT_PRED_FORMAT2(containsText, rejection("<root>&undefined;</root>"),
                      std::string("undefined"));
  EXPECT_PRED_FORMAT2(containsText,
                      rejection("<?xml version=\"1.0\" encoding=\"EBCDIC-XX-NONE\"?><root/>"),
                      std::string("EBCDIC-XX-NONE"));
}

TEST_F(SkillReaderFaults, CharacterWithoutShiftJisFormNamesLineAndCodePoint) {
  const std::string message = rejection(catalogue("\n" + skill("剣", "\n<name>caf\u00E9</name>")));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("line 4, column "));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("character U+00E9 has no Shift_JIS form"));
}

TEST_F(SkillReaderFaults, CharacterOutsideTheBasicPlaneIsNamedWhole) {
  // A surrogate pair in UTF-16: reported as one code point.
  EXPECT_PRED_FORMAT2(containsText, rejection(catalogue(skill("剣", "<name>ab\U0001F600</name>"))),
                      std::string("character U+1F600 has no Shift_JIS form"));
  // Also far into a text longer than one 1024-unit block.
  EXPECT_PRED_FORMAT2(containsText, rejection(catalogue(std::string(3000, 'x') + "\u20AC")),
                      std::string("character U+20AC has no Shift_JIS form"));
}

TEST_F(SkillReaderFaults, CharacterWithoutShiftJisFormInAnElementName) {
  const std::string message =
      rejection(catalogue("\n\n" + skill("剣", "<caf\u00E9>1</caf\u00E9>")));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("line 4, column "));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("U+00E9"));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("element name"));
}

TEST_F(SkillReaderFaults, CharacterReferenceWithoutShiftJisForm) {
  EXPECT_PRED_FORMAT2(containsText, rejection(catalogue(skill("剣", "<name>&#xE9;</name>"))),
                      std::string("U+00E9"));
}

TEST_F(SkillReaderFaults, AHundredSkillsFitAHundredAndFirstIsRejected) {
  std::string error;
  ASSERT_TRUE(loadText(cat, manySkills(kMaxSkills), error)) << error;
  EXPECT_EQ(skillCount, kMaxSkills);
  EXPECT_EQ(std::string(ShortnameIndex).size(), static_cast<size_t>(2 * kMaxSkills));

  const std::string message = rejection(manySkills(kMaxSkills + 1));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("line 103, column "));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("skill 101: more than 100 skills"));
}

TEST_F(SkillReaderFaults, ThirdCostTextIsRejected) {
  const std::string message = rejection(catalogue(
      skill("剣") + "\n" + skill("火", "<cost>火</cost>\n<cost> </cost>\n<cost>水</cost>")));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("line 5, column "));
  EXPECT_PRED_FORMAT2(containsText, message,
                      std::string("skill 2: a third 'cost' text (a skill holds at most 2"));
  // Two pieces of one element are two texts.
  EXPECT_PRED_FORMAT2(containsText,
                      rejection(catalogue(skill("剣", "<cost>火</cost><cost>火<!--c-->水</cost>"))),
                      std::string("skill 1: a third 'cost' text"));
}

TEST_F(SkillReaderFaults, SecondSpecialIsRejected) {
  const std::string message =
      rejection(catalogue(skill("剣", "\n<special>雨</special>\n<special>税</special>")));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("line 4, column "));
  EXPECT_PRED_FORMAT2(containsText, message,
                      std::string("skill 1: a second 'special' (a skill holds one special)"));
}

TEST_F(SkillReaderFaults, SixthOptionIsRejected) {
  const std::string five =
      "<option>1</option><option>2</option><option>3</option>"
      "<option>4</option><option>5</option>";
  std::string error;
  ASSERT_TRUE(loadText(cat, catalogue(skill("剣", "<special>雨" + five + "</special>")), error))
      << error;
  EXPECT_EQ(SkillTable[0].option[4], 5);
  const std::string message =
      rejection(catalogue(skill("剣", "<special>雨" + five + "\n<option>6</option></special>")));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("line 3, column "));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("skill 1: more than 5 'option' values"));
}

TEST_F(SkillReaderFaults, TextLongerThanNinetyNineBytesIsRejected) {
  const std::string message = rejection(
      catalogue(skill("剣") + skill("火", "\n<name>" + std::string(100, 'n') + "</name>")));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("line 3, column "));
  EXPECT_PRED_FORMAT2(containsText, message,
                      std::string("skill 2: the text of 'name' is 100 bytes in Shift_JIS"));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("at most 99 bytes"));
  // Counted in Shift_JIS bytes: 50 double-byte characters are 100 bytes.
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "火";
  EXPECT_PRED_FORMAT2(containsText, rejection(catalogue(skill("剣", "<cost>" + fifty + "</cost>"))),
                      std::string("the text of 'cost' is 100 bytes"));
  EXPECT_PRED_FORMAT2(containsText,
                      rejection(catalogue(skill("剣", "<special>" + fifty + "</special>"))),
                      std::string("the text of 'special' is 100 bytes"));
}

// The parser delivers a long text in pieces of about a megabyte: the
// message counts them all, and a text cut short by another fault says so.
TEST_F(SkillReaderFaults, TextOverTheLimitReportsTheBytesOfAllItsPieces) {
  const std::string name(3000000, 'n');
  const std::string message = rejection(catalogue(skill("剣", "\n<name>" + name + "</name>")));
  EXPECT_PRED_FORMAT2(containsText, message, "Skills.xml: line 3, column ");
  EXPECT_PRED_FORMAT2(containsText, message,
                      ": skill 1: the text of 'name' is 3000000 bytes in Shift_JIS (a text holds "
                      "at most 99 bytes)");
  EXPECT_PRED_FORMAT2(containsText,
                      rejection(catalogue("<skill><shortname>" + name + "</shortname></skill>")),
                      "skill 1: the shortname is 3000000 bytes in Shift_JIS; it must be exactly 2");
  // Stopped by the bound on all text: only a lower bound is known.
  EXPECT_PRED_FORMAT2(
      containsText,
      rejection(catalogue(skill("剣", "<name>" + std::string(kMaxXmlTextUnits + 1, 'n')))),
      "skill 1: the text of 'name' is at least 8388");
  // Stopped by a fault of the XML itself.
  EXPECT_PRED_FORMAT2(
      containsText, rejection(catalogue(skill("剣", "<name>" + std::string(100, 'n') + "</nam>"))),
      "skill 1: the text of 'name' is at least 100 bytes in Shift_JIS");
}

// The parser decodes UTF-8 a buffer ahead of where it reads; the message
// still names the line and column of the bad byte, and its offset.
TEST_F(SkillReaderFaults, InvalidUtf8IsReportedWhereTheByteIs) {
  std::string padding;
  for (int i = 0; i < 3000; ++i) padding += "<!-- a comment that fills a line -->\n";
  const std::string deep = catalogue(padding + skill("剣", "<name>bad\xFF</name>"));
  EXPECT_EQ(rejection(deep), "Skills.xml: line 3002, column 41: byte 0xFF at byte offset " +
                                 std::to_string(deep.find('\xFF')) + " is not valid UTF-8");
  // On the first lines, which the parser decodes with its first buffer.
  EXPECT_EQ(rejection(catalogue("\n" + skill("剣", "<name>\xE7\x82</name>"))),
            "Skills.xml: line 3, column 38: byte 0xE7 at byte offset 85 is not valid UTF-8");
  // Columns count characters (four bytes are two UTF-16 units); CR LF and CR end lines.
  EXPECT_PRED_FORMAT2(
      containsText,
      rejection("<root>\r\n<skill>\r<shortname>剣</shortname><name>\U0001F600a\xC0</name>"),
      "line 3, column 34: byte 0xC0 at byte offset 53 ");
}

TEST_F(SkillReaderFaults, AFaultBeforeAnInvalidByteIsStillThatFault) {
  // Close enough for the parser's read-ahead to reach the bad byte.
  EXPECT_PRED_FORMAT2(containsText, rejection(catalogue("<skill></name>\xFF")),
                      "Skills.xml: line 2, column 16: expected end of tag 'skill'");
  EXPECT_PRED_FORMAT2(
      containsText,
      rejection(catalogue(skill("剣", "<name>" + std::string(100, 'n') + "</name>\xFF"))),
      "line 2, column 44: skill 1: the text of 'name' is 100 bytes");
  // Also when the text is still open at the bad byte.
  EXPECT_PRED_FORMAT2(containsText,
                      rejection(catalogue(skill("剣", "<name>" + std::string(100, 'n') + "\xFF"))),
                      "line 2, column 44: skill 1: the text of 'name' is at least 100 bytes");
}

TEST_F(SkillReaderFaults, OtherEncodingsAreReportedByTheParserAtTheirPlace) {
  const std::string body = "\n<root>\n" + skill("AB", "<name>bad\xE9</name>") + "</root>";
  EXPECT_EQ(rejection("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>" + body),
            "Skills.xml: line 3, column 42: char 0xE9 is not representable in 'US-ASCII' "
            "encoding");
  // A byte with no character in Shift_JIS reaches the parser as U+001A.
  EXPECT_EQ(rejection("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<root>\n" +
                      skill("AB", "<name>bad\x81\x7F</name>") + "</root>"),
            "Skills.xml: line 3, column 43: invalid character 0x1A");
}

TEST_F(SkillReaderFaults, FieldElementBeforeTheFirstSkillIsRejected) {
  const std::string message = rejection(catalogue("\n<level>2</level>" + skill("剣")));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("line 3, column "));
  EXPECT_PRED_FORMAT2(containsText, message,
                      std::string("element 'level' before the first 'skill' element"));
  // Even when it is the root element.
  EXPECT_PRED_FORMAT2(containsText, rejection("<name>" + skill("剣") + "</name>"),
                      std::string("element 'name' before the first 'skill'"));
}

TEST_F(SkillReaderFaults, OptionBeforeTheFirstSpecialOfItsSkillIsRejected) {
  // The special of skill 1 does not carry over into skill 2.
  const std::string message =
      rejection(catalogue(skill("剣", "<special>雨</special><option>1</option>") + "\n" +
                          skill("火", "<option>2</option><special>税</special>")));
  EXPECT_PRED_FORMAT2(containsText, message, std::string("line 3, column "));
  EXPECT_PRED_FORMAT2(containsText, message,
                      std::string("skill 2: 'option' before the first 'special' of the skill"));
}

TEST_F(SkillReaderFaults, SkillWithoutShortnameIsRejected) {
  // Found when the next skill starts, or at the end of the document.
  const std::string middle =
      rejection(catalogue(skill("剣") + "\n<skill><name>x</name></skill>\n" + skill("火")));
  EXPECT_PRED_FORMAT2(containsText, middle,
                      std::string("skill 2 (started on line 3) has no shortname"));
  EXPECT_PRED_FORMAT2(containsText, middle, std::string("exactly one shortname of 2 bytes"));
  const std::string last = rejection(catalogue(skill("剣") + "\n\n<skill><name>x</name></skill>"));
  EXPECT_PRED_FORMAT2(containsText, last,
                      std::string("skill 2 (started on line 4) has no shortname"));
  // An empty shortname is none.
  EXPECT_PRED_FORMAT2(containsText, rejection(catalogue("<skill><shortname/></skill>")),
                      std::string("skill 1 (started on line 2) has no shortname"));
  EXPECT_PRED_FORMAT2(containsText,
                      rejection(catalogue("<skill><shortname>  </shortname></skill>")),
                      std::string("skill 1 (started on line 2) has no shortname"));
}

TEST_F(SkillReaderFaults, ShortnameThatIsNotTwoBytesIsRejected) {
  const std::string four = rejection(catalogue(skill("剣") + "\n" + skill("火水")));
  EXPECT_PRED_FORMAT2(containsText, four, std::string("line 3, column "));
  EXPECT_PRED_FORMAT2(
      containsText, four,
      std::string("skill 2: the shortname is 4 bytes in Shift_JIS; it must be exactly 2"));
  EXPECT_PRED_FORMAT2(containsText, rejection(catalogue(skill("A"))),
                      std::string("skill 1: the shortname is 1 bytes"));
}

TEST_F(SkillReaderFaults, SecondShortnameIsRejected) {
  const std::string two =
      rejection(catalogue("<skill><shortname>剣</shortname>\n<shortname>火</shortname></skill>"));
  EXPECT_PRED_FORMAT2(containsText, two, std::string("line 3, column "));
  EXPECT_PRED_FORMAT2(containsText, two, std::string("skill 1: a second shortname text"));
  // Two non-empty pieces of one element.
  EXPECT_PRED_FORMAT2(containsText,
                      rejection(catalogue("<skill><shortname>剣<!-- c -->火</shortname></skill>")),
                      std::string("skill 1: a second shortname text"));
}

TEST_F(SkillReaderFaults, ANewLoadAfterARejectionWorks) {
  rejection(catalogue("<skill>"));
  std::string error;
  ASSERT_TRUE(loadText(cat, catalogue(skill("剣")), error)) << error;
  EXPECT_EQ(skillCount, 1);
}

}  // namespace
