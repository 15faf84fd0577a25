// The reader's state machine: which text lands in which field.
#include "catalogue/skill_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_table.h"
#include "catalogue_fixture.h"
#include "catalogue_test_support.h"

namespace {

using SkillReader = CatalogueTest;

// Makes a std::string of the bytes, so that EXPECT_EQ compares contents and + can join several
// names into one expected text.
std::string sjis(const jp::Text& text) { return text.sjis; }

// Loads the document and fails the test with the reader's message if it is rejected.
void mustLoad(Catalogue& cat, const std::string& xml) {
  std::string error;
  // A failed ASSERT leaves only this helper, not the test that called it, so the checks after the
  // call still run and may fail too.
  ASSERT_TRUE(loadText(cat, xml, error)) << error;
  ASSERT_EQ(error, "");
}

// Reads the same two skills from an indented and from an unindented file. White space between the
// elements must leave no trace in the records, the count or the index.
TEST_F(SkillReader, PrettyPrintedAndCompactFilesGiveTheSameRecords) {
  std::string error;
  setSkillDefaults(cat);
  ASSERT_TRUE(loadSkills(fixturePath("catalogue/pretty.xml"), cat, error)) << error;
  const int prettyCount = skillCount;
  SkillDef pretty[2];
  // The copy has to be taken before the second load, which writes to the same table.
  std::memcpy(pretty, SkillTable, sizeof pretty);
  const std::string prettyIndex = ShortnameIndex;

  // Starting again from the defaults keeps a value of the first file from standing in for a field
  // that the second reading fails to fill.
  setSkillDefaults(cat);
  ASSERT_TRUE(loadSkills(fixturePath("catalogue/compact.xml"), cat, error)) << error;
  EXPECT_EQ(skillCount, 2);
  EXPECT_EQ(prettyCount, 2);
  // This compares whole records byte by byte, including what lies behind the end of each text, so
  // it asks for more than equal field values.
  EXPECT_EQ(std::memcmp(pretty, SkillTable, sizeof pretty), 0);
  EXPECT_EQ(prettyIndex, std::string(ShortnameIndex));

  // Equal records could still both be wrong, so the fields are also checked against literal
  // values.
  const SkillDef& first = SkillTable[0];
  EXPECT_EQ(first.level, 2);
  EXPECT_EQ(std::string(first.shortname), sjis(jp::kSwordName));
  EXPECT_STREQ(first.name, "Blade");
  // One cost text can name several elements back to back. The first text of the skill goes to
  // position 0 and the second to position 1.
  EXPECT_EQ(std::string(first.cost[0]), sjis(jp::kFireName) + sjis(jp::kWaterName));
  EXPECT_EQ(std::string(first.cost[1]), sjis(jp::kWindName) + sjis(jp::kEarthName));
  EXPECT_EQ(first.speed, 40);
  EXPECT_EQ(first.breflect, 1);
  EXPECT_EQ(first.maxuse, 2);
  EXPECT_EQ(first.limited, 3);
  EXPECT_EQ(first.keep, 1);
  EXPECT_EQ(first.protection[Fire], 1);
  EXPECT_EQ(first.cure, 5);
  EXPECT_EQ(first.damage, 12);
  EXPECT_EQ(std::string(first.buff), sjis(jp::kHasteKey));
  EXPECT_EQ(std::string(first.debuff), sjis(jp::kEnvenomKey));
  EXPECT_EQ(std::string(first.special), sjis(jp::kRainKey));
  EXPECT_EQ(first.option[0], 30);
  EXPECT_EQ(first.option[1], -4);
  EXPECT_EQ(std::string(first.option_element), sjis(jp::kWaterName));
  EXPECT_EQ(first.prevent, 50);

  const SkillDef& second = SkillTable[1];
  EXPECT_STREQ(second.name, "Shield");
  EXPECT_EQ(std::string(second.getskill), sjis(jp::kSwordName));
  EXPECT_EQ(std::string(second.alchemy), sjis(jp::kWhiteName));
  // Fields it leaves out keep their start values.
  EXPECT_EQ(second.level, 0);
  // The start values are not all zero: maxuse begins at 1 and prevent at 100, so a skill that
  // omits them does not get 0.
  EXPECT_EQ(second.maxuse, 1);
  EXPECT_EQ(second.prevent, 100);
  EXPECT_EQ(second.limited, 0);
  EXPECT_STREQ(second.cost[0], "");
  EXPECT_EQ(std::string(ShortnameIndex), sjis(jp::kSwordName) + sjis(jp::kWhiteName));
}

TEST_F(SkillReader, ShiftJisAndUtf8FilesGiveTheSameBytes) {
  std::string error;
  setSkillDefaults(cat);
  ASSERT_TRUE(loadSkills(fixturePath("catalogue/encoding_utf8.xml"), cat, error)) << error;
  ASSERT_EQ(skillCount, 2);
  // The array covers the whole table and not just the two loaded skills, so the comparison below
  // also demands that the unused records stay the same. Being static, it takes no room on the
  // stack.
  static SkillDef fromUtf8[kMaxSkills];
  std::memcpy(fromUtf8, SkillTable, sizeof fromUtf8);
  const std::string utf8Index = ShortnameIndex;

  setSkillDefaults(cat);
  ASSERT_TRUE(loadSkills(fixturePath("catalogue/encoding_sjis.xml"), cat, error)) << error;
  ASSERT_EQ(skillCount, 2);
  EXPECT_EQ(std::memcmp(fromUtf8, SkillTable, sizeof fromUtf8), 0);
  EXPECT_EQ(utf8Index, std::string(ShortnameIndex));
  // The Shift_JIS bytes themselves, not only equal to each other.
  EXPECT_EQ(std::string(SkillTable[0].name), "\x8E\x61\x82\xE8");  // 斬り
  // The second byte has the value of an ASCII backslash. Code that looks at single bytes without
  // regard to double-byte characters would mistake it for one.
  EXPECT_EQ(std::string(SkillTable[1].name), "\x95\x5C");          // 表 (second byte 0x5C)
  EXPECT_EQ(std::string(SkillTable[0].special), sjis(jp::kAmplifyKey));
}

TEST_F(SkillReader, SkillCountIsTheNumberOfSkillTagsWhateverTheRoot) {
  // The name of the root element is not checked. The shortnames are plain ASCII here, which is
  // allowed because two letters are also 2 bytes in Shift_JIS.
  mustLoad(cat, "<?xml version=\"1.0\"?><anything>" + skill("A1") + skill("B2") + skill("C3") +
                    "</anything>");
  EXPECT_EQ(skillCount, 3);
  // A document without skills loads successfully, and the count and the index of the load before
  // it must be gone.
  mustLoad(cat, "<?xml version=\"1.0\"?><empty/>");
  EXPECT_EQ(skillCount, 0);
  EXPECT_STREQ(ShortnameIndex, "");
}

TEST_F(SkillReader, ShortnameIndexHoldsTheShortnamesInFileOrder) {
  mustLoad(cat, catalogue(skill("剣") + skill("火") + skill("水")));
  // The index has no separators. Each shortname is 2 bytes, so the one of skill i starts at byte 2
  // * i: 火, skill 1, is at bytes 2 and 3.
  EXPECT_EQ(std::string(ShortnameIndex),
            sjis(jp::kSwordName) + sjis(jp::kFireName) + sjis(jp::kWaterName));
  EXPECT_EQ(std::string(SkillTable[1].shortname), sjis(jp::kFireName));
  // The shortname may also come after the other fields.
  mustLoad(cat, catalogue("<skill><level>1</level><shortname>風</shortname></skill>"));
  EXPECT_EQ(std::string(ShortnameIndex), sjis(jp::kWindName));
}

TEST_F(SkillReader, TwoSkillsMayShareOneShortname) {
  // Duplicates are neither rejected nor merged: each skill keeps its own record and its own 2
  // bytes in the index.
  mustLoad(cat, catalogue(skill("剣", "<name>a</name>") + skill("剣", "<name>b</name>")));
  EXPECT_EQ(skillCount, 2);
  EXPECT_EQ(std::string(ShortnameIndex), sjis(jp::kSwordName) + sjis(jp::kSwordName));
}

TEST_F(SkillReader, WhiteSpaceOnlyCostTakesAPositionEmptyCostTakesNone) {
  // White space is delivered as a text and trimmed to nothing, yet it uses up position 0, so 火水
  // lands in position 1. An element with no content delivers no text at all, so after two of them
  // 地 still lands in position 0.
  mustLoad(cat, catalogue(skill("剣", "<cost> \n </cost><cost>火水</cost>") +
                          skill("火", "<cost/><cost></cost><cost>地</cost>") +
                          skill("水", "<cost>白</cost><cost>剣剣</cost>")));
  EXPECT_STREQ(SkillTable[0].cost[0], "");
  EXPECT_EQ(std::string(SkillTable[0].cost[1]), sjis(jp::kFireName) + sjis(jp::kWaterName));
  EXPECT_EQ(std::string(SkillTable[1].cost[0]), sjis(jp::kEarthName));
  EXPECT_STREQ(SkillTable[1].cost[1], "");
  EXPECT_EQ(std::string(SkillTable[2].cost[0]), sjis(jp::kWhiteName));
  EXPECT_EQ(std::string(SkillTable[2].cost[1]), sjis(jp::kSwordName) + sjis(jp::kSwordName));
}

TEST_F(SkillReader, BreflectIsOneOnlyForTheValueOne) {
  // The text is converted to a number first and then compared with 1. So "01" and "1abc" count as
  // one, while "2" gives 0 and is neither kept as 2 nor taken as true.
  const char* texts[] = {"1", "+1", "01", " 1\n ", "2", "", "x1", "-1", "1abc"};
  const uint8_t expected[] = {1, 1, 1, 1, 0, 0, 0, 0, 1};
  const char* shortnames[] = {"剣", "火", "水", "地", "風", "白", "雨", "税", "毒"};
  std::string body;
  for (int i = 0; i < 9; ++i) {
    body += skill(shortnames[i], std::string("<breflect>") + texts[i] + "</breflect>");
  }
  mustLoad(cat, catalogue(body));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(SkillTable[i].breflect, expected[i]) << texts[i];
}

TEST_F(SkillReader, IntegersConvertAsAtoiAndClampBeyond32Bits) {
  // Conversion stops at the first character that is no digit: "  -25abc" gives -25, and "0x10"
  // gives 0 because it stops at the x. 2147483648 is one more than INT_MAX and becomes INT_MAX
  // instead of wrapping to a negative number.
  const char* texts[] = {
      "42",         "  -25abc",    "+15",        "abc",         "",
      "2147483647", "-2147483648", "2147483648", "-2147483649", "99999999999999999999999",
      "-0",         "0x10"};
  const int32_t expected[] = {42, -25, 15, 0, 0, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, 0, 0};
  std::string body;
  // Text i becomes skill i, so the 12 here and below must match the length of both arrays.
  for (int i = 0; i < 12; ++i) {
    body += skill("剣", std::string("<damage>") + texts[i] + "</damage>");
  }
  mustLoad(cat, catalogue(body));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(SkillTable[i].damage, expected[i]) << texts[i];
}

TEST_F(SkillReader, EveryIntegerFieldIsRead) {
  // All eight values differ from each other, so a value stored into the wrong field shows up. They
  // also differ from the start values, such as 1 for maxuse, so a field that was never written
  // shows up too.
  mustLoad(cat, catalogue(skill("剣",
                                "<level>2</level><speed>-35</speed><maxuse>3</maxuse>"
                                "<limited>4</limited><keep>1</keep><cure>6</cure><damage>7</damage>"
                                "<prevent>8</prevent>")));
  const SkillDef& s = SkillTable[0];
  EXPECT_EQ(s.level, 2);
  EXPECT_EQ(s.speed, -35);
  EXPECT_EQ(s.maxuse, 3);
  EXPECT_EQ(s.limited, 4);
  EXPECT_EQ(s.keep, 1);
  EXPECT_EQ(s.cure, 6);
  EXPECT_EQ(s.damage, 7);
  EXPECT_EQ(s.prevent, 8);
}

TEST_F(SkillReader, ProtectionIsAWholeTextMatchAndAccumulates) {
  // 火水 equals no single element name and sets nothing, unlike in a cost. The two elements of the
  // third skill add up, and " 白\n" matches because it is trimmed first. An unknown text such as x
  // is ignored without failing the load.
  mustLoad(cat, catalogue(skill("剣", "<protection>火</protection>") +
                          skill("火", "<protection>火水</protection>") +
                          skill("水", "<protection>地</protection><protection> 白\n</protection>") +
                          skill("地", "<protection>x</protection>")));
  // Every flag is visited, so that one set by mistake is found as well as one that is missing.
  for (int e = 0; e < kProtectionFlags; ++e) {
    EXPECT_EQ(SkillTable[0].protection[e], e == Fire ? 1 : 0) << e;
    EXPECT_EQ(SkillTable[1].protection[e], 0) << e;
    EXPECT_EQ(SkillTable[2].protection[e], (e == Earth || e == White) ? 1 : 0) << e;
    EXPECT_EQ(SkillTable[3].protection[e], 0) << e;
  }
}

TEST_F(SkillReader, OptionsBelongToTheSpecialAsChildrenOrSiblings) {
  // In the first skill the white space after each </option> arrives while no field is current, so
  // it neither overwrites 雨 nor counts as a second special. In the second skill the options are
  // siblings, and a level in between does not cut them off from the special.
  mustLoad(cat,
           catalogue(
               skill("剣", "<special>雨\n  <option>3</option>\n  <option>-4</option>\n</special>") +
               skill("火",
                     "<special>税</special><level>1</level><option>7</option><option>8</option>"
                     "<option>9</option><option>10</option><option>11</option>") +
               skill("水", "<special><option>1</option><option>2</option>増幅</special>")));
  EXPECT_EQ(std::string(SkillTable[0].special), sjis(jp::kRainKey));
  EXPECT_EQ(SkillTable[0].option[0], 3);
  EXPECT_EQ(SkillTable[0].option[1], -4);
  EXPECT_EQ(SkillTable[0].option[2], 0);
  EXPECT_EQ(std::string(SkillTable[1].special), sjis(jp::kTaxKey));
  EXPECT_EQ(SkillTable[1].level, 1);
  for (int k = 0; k < kOptions; ++k) EXPECT_EQ(SkillTable[1].option[k], 7 + k);
  // The keyword after the options comes while no field is current: dropped.
  EXPECT_STREQ(SkillTable[2].special, "");
  // The options are accepted although the keyword is lost: the start tag of special is enough to
  // allow them, whether or not a text has been stored.
  EXPECT_EQ(SkillTable[2].option[0], 1);
  EXPECT_EQ(SkillTable[2].option[1], 2);
}

TEST_F(SkillReader, ElementNamesAreCaseSensitive) {
  // A name in another case is simply an unknown element, so the load succeeds and the fields keep
  // their start values.
  mustLoad(cat, catalogue(skill("剣", "<Level>2</Level><SPEED>3</SPEED><Name>x</Name>")));
  EXPECT_EQ(SkillTable[0].level, 0);
  EXPECT_EQ(SkillTable[0].speed, 0);
  EXPECT_STREQ(SkillTable[0].name, "");
}

TEST_F(SkillReader, UnknownElementsAndAttributesAreIgnored) {
  // The attribute level="9" must not reach the field, which gets 2 from its element. The 7 in note
  // comes after </speed>, when no field is current, so speed stays 5.
  mustLoad(
      cat,
      catalogue(
          "<skill kind=\"x\" level=\"9\"><meta>5</meta><level id=\"1\">2</level>"
          "<shortname lang=\"ja\">剣</shortname><info/><speed>5</speed><note>7</note></skill>"));
  EXPECT_EQ(SkillTable[0].level, 2);
  EXPECT_EQ(SkillTable[0].speed, 5);
  EXPECT_EQ(std::string(SkillTable[0].shortname), sjis(jp::kSwordName));
}

TEST_F(SkillReader, AnyEndTagClearsTheCurrentField) {
  // <x/> inside speed ends the field before its text. Inside name, the
  // unknown start tag <i> keeps the field, so "c" replaces "ab"; </i> ends
  // it and "de" is dropped.
  mustLoad(cat, catalogue(skill("剣", "<speed><x/>40</speed><name>ab<i>c</i>de</name>")));
  EXPECT_EQ(SkillTable[0].speed, 0);
  EXPECT_STREQ(SkillTable[0].name, "c");
}

TEST_F(SkillReader, TextInPiecesIsStoredPieceByPiece) {
  // Xerces ends a piece before a predefined entity reference, at a comment,
  // a processing instruction and a CDATA section; a character reference stays
  // inside its piece.
  mustLoad(cat, catalogue(skill("剣",
                                "<name>a&lt;b</name>"              // "a", "<b"
                                "<buff>x<!-- c -->y</buff>"        // "x", "y"
                                "<level>1<?pi?>2</level>"          // "1", "2"
                                "<maxuse>3<![CDATA[4]]></maxuse>"  // "3", "4"
                                "<speed>&#x34;0</speed>"           // "40"
                                "<cost>火<!-- c -->水</cost>"      // two cost positions
                                "<cure>&#x2D;6 &amp; </cure>")));  // "-6", "&"
  const SkillDef& s = SkillTable[0];
  EXPECT_STREQ(s.name, "<b");
  EXPECT_STREQ(s.buff, "y");
  // Each piece replaces the one before it and nothing is joined, so the result is 2 and not 12,
  // and maxuse is 4 and not 34.
  EXPECT_EQ(s.level, 2);
  EXPECT_EQ(s.maxuse, 4);
  EXPECT_EQ(s.speed, 40);
  // Cost is the exception to replacing: each piece takes the next position, so a comment inside
  // one element uses up both.
  EXPECT_EQ(std::string(s.cost[0]), sjis(jp::kFireName));
  EXPECT_EQ(std::string(s.cost[1]), sjis(jp::kWaterName));
  EXPECT_EQ(s.cure, 0);  // the last piece, "&", has no digits
}

// Space, tab and the line ends go at both ends of a piece, also a space
// written as a character reference; inside a piece they stay, and so does
// other white space, such as the ideographic space (Shift_JIS 0x81 0x40).
TEST_F(SkillReader, TextsLoseXmlWhiteSpaceAtBothEnds) {
  struct Case {
    const char* written;
    const char* stored;
  };
  // The expected bytes are written as two literals because a hex escape takes in all hex digits
  // that follow it, and a and b are hex digits.
  for (const Case c : {Case{"  ab  ", "ab"}, Case{"\t\na b\r\n", "a b"}, Case{"&#x20;ab", "ab"},
                       Case{" \n\t ", ""},
                       Case{"\u3000ab\u3000",
                            "\x81\x40"
                            "ab\x81\x40"},
                       Case{"a\tb", "a\tb"}}) {
    SCOPED_TRACE(c.written);
    mustLoad(cat, catalogue(skill("剣", std::string("<name>") + c.written + "</name>")));
    EXPECT_STREQ(SkillTable[0].name, c.stored);
  }
}

TEST_F(SkillReader, EmptyPieceAfterTheShortnameStillCounts) {
  // "剣" and then an empty piece after the comment: the index gets 剣, the
  // field keeps the last piece.
  mustLoad(cat, catalogue("<skill><shortname>剣<!-- c --> </shortname></skill>"));
  // The index and the record can therefore disagree: the index holds the 2 bytes while the field
  // of the same skill is empty. The empty piece is not taken for a second shortname either.
  EXPECT_EQ(std::string(ShortnameIndex), sjis(jp::kSwordName));
  EXPECT_STREQ(SkillTable[0].shortname, "");
}

TEST_F(SkillReader, TextsOfNinetyNineBytesFit) {
  // The limit counts Shift_JIS bytes, and each n is one byte, so this text is exactly at it.
  const std::string longest(kMaxTextBytes, 'n');
  mustLoad(cat, catalogue(skill("剣", "<name>" + longest + "</name>")));
  // Building the string reads up to the terminator, so this also shows that the terminator follows
  // directly after the last byte.
  EXPECT_EQ(std::string(SkillTable[0].name), longest);
}

TEST_F(SkillReader, InternalEntitiesAndValidityErrorsAreAccepted) {
  // An internal subset makes Xerces validate and report undeclared elements
  // as (non-fatal) errors; they do not reject the file.
  mustLoad(cat,
           "<?xml version=\"1.0\"?>\n"
           "<!DOCTYPE root [<!ELEMENT root ANY><!ENTITY fire \"火\">]>\n"
           "<root><skill><shortname>剣</shortname><protection>&fire;</protection></skill></root>");
  EXPECT_EQ(skillCount, 1);
  // The entity is replaced by its text before the reader matches it, so &fire; works like a
  // written 火.
  EXPECT_EQ(SkillTable[0].protection[Fire], 1);
}

TEST_F(SkillReader, ToShiftJisConvertsAndGivesEmptyForNull) {
  // Xerces has to be initialised before a transcoder can be made, and the transcoder has to be
  // deleted before Terminate is called.
  xercesc::XMLPlatformUtils::Initialize();
  {
    xercesc::XMLTranscoder* transcoder = makeShiftJisTranscoder();
    ASSERT_NE(transcoder, nullptr);
    // A null text gives an allocated empty string and not a null pointer. The caller owns each
    // result and frees it with delete[].
    char* empty = toShiftJis(transcoder, nullptr);
    EXPECT_STREQ(empty, "");
    delete[] empty;
    // Longer than one 1024-unit block.
    std::u16string text(3000, u'\u706B');  // 火
    // The 3002 units need three blocks, the last only partly filled. The two letters at the very
    // end show that the tail is neither lost nor repeated.
    text += u"ab";
    char* bytes = toShiftJis(transcoder, reinterpret_cast<const XMLCh*>(text.c_str()));
    std::string expected;
    // Each 火 becomes 2 bytes, so the result is 6002 bytes long, about twice the number of units
    // that went in.
    for (int i = 0; i < 3000; ++i) expected += sjis(jp::kFireName);
    EXPECT_EQ(std::string(bytes), expected + "ab");
    delete[] bytes;
    delete transcoder;
  }
  xercesc::XMLPlatformUtils::Terminate();
}

}  // namespace
