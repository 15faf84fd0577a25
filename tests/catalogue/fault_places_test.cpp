// Where the reader places a fault: a fault of a text where the text starts
// (just after the markup before it), however the parser cuts the text into
// pieces and wherever the piece that shows the fault ends; a skill without
// a shortname at its own start tag. The checking read gives each fault at
// the same place.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "../../fuzz/reader_invariants.h"
#include "catalogue/xml_guards.h"
#include "catalogue_test_support.h"

namespace {

struct PlaceCase {
  const char* what;
  std::string xml;
  std::string expected;  // the start of the message
};

void PrintTo(const PlaceCase& row, std::ostream* out) { *out << row.what; }

std::string caseName(const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.what; }

// Line 2 of catalogue() begins "<root>"; skill("剣", "<name>") leaves the
// text of name at column 44.
const std::string kLong(200, 'n');
const std::string kMegabytes(size_t{5} * 1024 * 1024, 'n');

const PlaceCase kPlaceCases[] = {
    {"TextOfMegabytesInManyPieces",
     catalogue("\n" + skill("剣", "\n    <name>" + kMegabytes + "</name>")),
     "Skills.xml: line 4, column 11: skill 1: the text of 'name' is 5242880 bytes"},
    {"TextSplitAtAReference", catalogue(skill("剣", "<name>n&amp;" + kLong + "</name>")),
     "Skills.xml: line 2, column 44: skill 1: the text of 'name' is 201 bytes"},
    {"TextInACdataSection", catalogue(skill("剣", "<name><![CDATA[" + kLong + "]]></name>")),
     "Skills.xml: line 2, column 44: skill 1: the text of 'name' is 200 bytes"},
    {"TextAfterAComment", catalogue(skill("剣", "<name>ab<!-- c -->" + kLong + "</name>")),
     "Skills.xml: line 2, column 56: skill 1: the text of 'name' is 200 bytes"},
    {"TextAfterAProcessingInstruction",
     catalogue(skill("剣", "<name>ab<?p x?>" + kLong + "</name>")),
     "Skills.xml: line 2, column 53: skill 1: the text of 'name' is 200 bytes"},
    {"TextWhoseFirstLineIsBlank", catalogue(skill("剣", "<name>\n   " + kLong + "\n</name>")),
     "Skills.xml: line 2, column 44: skill 1: the text of 'name' is 200 bytes"},
    {"TextFromAnEntity",
     "<!DOCTYPE root [<!ENTITY e \"" + kLong + "\">]>\n<root>" + skill("剣", "<name>ab&e;</name>") +
         "</root>",
     "Skills.xml: line 2, column 44: skill 1: the text of 'name' is 200 bytes"},
    {"TextCutShortByAnInvalidByte", catalogue(skill("剣", "<name>" + kLong + "\xFF")),
     "Skills.xml: line 2, column 44: skill 1: the text of 'name' is at least 200 bytes"},
    {"TextCutShortByTheBoundOnAllText",
     catalogue(skill("剣", "<name>" + std::string(kMaxXmlTextUnits + 1, 'n'))),
     "Skills.xml: line 2, column 44: skill 1: the text of 'name' is at least "},
    {"TextBeyondTheBoundOnAllText",
     catalogue(skill("剣", "<x>" + std::string(kMaxXmlTextUnits + 1, 'x') + "</x>")),
     "Skills.xml: line 2, column 41: more than 8388608 characters of text"},
    {"ShortnameOfFourBytesAfterCrLf",
     "<root>\r\n<skill>\r\n<shortname>火水</shortname></skill></root>",
     "Skills.xml: line 3, column 12: skill 1: the shortname is 4 bytes"},
    {"ShortnameOfMegabytes", catalogue("<skill><shortname>" + kMegabytes + "</shortname></skill>"),
     "Skills.xml: line 2, column 25: skill 1: the shortname is 5242880 bytes"},
    {"SecondShortnameText",
     catalogue("<skill><shortname>剣</shortname>\n  <shortname>火</shortname></skill>"),
     "Skills.xml: line 3, column 14: skill 1: a second shortname text"},
    {"ThirdCostText", catalogue(skill("剣", "<cost>火</cost><cost>水</cost>\n<cost>地</cost>")),
     "Skills.xml: line 3, column 7: skill 1: a third 'cost' text"},
    {"CharacterWithoutShiftJisFormAfterAReference",
     catalogue(skill("剣", "<name>ab&amp;c\u00E9</name>")),
     "Skills.xml: line 2, column 44: character U+00E9 has no Shift_JIS form"},
    // A text or tag that reaches an invalid byte is cut short by it: the
    // byte is the fault.
    {"ShortnameCutShortByAnInvalidByte",
     "<root><skill><shortname>\xE7\x81\xAB\xE6\xB0\xB4\xFF</shortname></skill></root>",
     "Skills.xml: line 1, column 27: byte 0xFF at byte offset 30 is not valid UTF-8"},
    {"SkillTagCutShortByAnInvalidByte",
     "<root><skill><name>x</name></skill><skill>\xFF</skill></root>",
     "Skills.xml: line 1, column 43: byte 0xFF at byte offset 42 is not valid UTF-8"},
    // Found when the next skill starts, or when the document ends.
    {"SkillWithoutShortnameBeforeTheNext",
     catalogue(skill("剣") + "\n <skill><name>x</name></skill>\n\n" + skill("火")),
     "Skills.xml: line 3, column 9: skill 2 (started on line 3) has no shortname"},
    {"LastSkillWithoutShortname", catalogue(skill("剣") + "\n  <skill><name>x</name></skill>\n"),
     "Skills.xml: line 3, column 10: skill 2 (started on line 3) has no shortname"},
};

class FaultPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FaultPlaces, AreWhereTheFaultIs) {
  const PlaceCase& row = GetParam();
  auto plain = std::make_unique<Catalogue>();
  std::string error;
  ASSERT_FALSE(loadText(*plain, row.xml, error));
  EXPECT_EQ(error.substr(0, row.expected.size()), row.expected);
  EXPECT_EQ(reader_invariants::checkingReadFault(row.xml.data(), row.xml.size(), false, error), "");
}

INSTANTIATE_TEST_SUITE_P(Reader, FaultPlaces, ::testing::ValuesIn(kPlaceCases), caseName);

}  // namespace
