// The reader reads the catalogue's own bytes only: no external DTD, no
// external entity, no schema; and it keeps a document within bounds: its
// nesting depth, its expanded text, the size and number of its entities.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/skill_reader.h"
#include "catalogue/skill_table.h"
#include "catalogue/xml_guards.h"
#include "catalogue_fixture.h"
#include "catalogue_test_support.h"

namespace {

using SafeXml = CatalogueTest;

// Loads a document that must be rejected, into a catalogue of its own, and
// returns the message.
std::string rejection(const std::string& xml) {
  auto catalogue = std::make_unique<Catalogue>();
  std::string error;
  EXPECT_FALSE(loadText(*catalogue, xml, error));
  EXPECT_EQ(error.rfind("Skills.xml: ", 0), 0u) << error;
  return error;
}

TEST_F(SafeXml, ExternalEntityIsRefused) {
  // The file exists; the reader must still not open it.
  const std::string target = fixturePath("catalogue/pretty.xml");
  const std::string message = rejection(
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE root [\n"
      "  <!ENTITY outside SYSTEM \"" +
      target +
      "\">\n"
      "]>\n"
      "<root><skill><shortname>剣</shortname>\n<name>&outside;</name></skill></root>");
  EXPECT_PRED_FORMAT2(containsText, message, "line 6, column ");
  EXPECT_PRED_FORMAT2(containsText, message, "external resource '" + target + "' is not allowed");
}

TEST_F(SafeXml, ExternalEntityOverTheNetworkIsRefused) {
  EXPECT_PRED_FORMAT2(containsText,
                      rejection("<!DOCTYPE root [<!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">]>"
                                "<root>&net;</root>"),
                      "external resource 'http://127.0.0.1:9/x' is not allowed");
}

TEST_F(SafeXml, ExternalParameterEntityIsRefused) {
  EXPECT_PRED_FORMAT2(
      containsText, rejection("<!DOCTYPE root [<!ENTITY % ext SYSTEM \"ext.dtd\"> %ext;]><root/>"),
      "external resource 'ext.dtd' is not allowed");
}

TEST_F(SafeXml, DocumentThatDeclaresAnExternalDtdIsRejected) {
  const std::string message = rejection(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE root SYSTEM \"http://127.0.0.1:9/skills.dtd\">\n"
      "<root><skill><shortname>剣</shortname></skill></root>");
  EXPECT_PRED_FORMAT2(containsText, message, "line 2, column ");
  EXPECT_PRED_FORMAT2(containsText, message,
                      "external DTD 'http://127.0.0.1:9/skills.dtd' is not allowed");
  EXPECT_PRED_FORMAT2(containsText,
                      rejection("<!DOCTYPE root PUBLIC \"-//X//Y\" \"skills.dtd\" []><root/>"),
                      "external DTD 'skills.dtd' is not allowed");
}

TEST_F(SafeXml, SchemaNamedByTheDocumentIsRefused) {
  EXPECT_PRED_FORMAT2(containsText,
                      rejection("<root xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                "xsi:noNamespaceSchemaLocation=\"http://127.0.0.1:9/skills.xsd\">"
                                "<skill><shortname>剣</shortname></skill></root>"),
                      "external resource 'http://127.0.0.1:9/skills.xsd' is not allowed");
  EXPECT_PRED_FORMAT2(
      containsText,
      rejection("<root xmlns=\"urn:x\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                "xsi:schemaLocation=\"urn:x skills.xsd\"><skill><shortname>剣</shortname></skill>"
                "</root>"),
      "external resource 'skills.xsd' is not allowed");
}

TEST_F(SafeXml, EntityExpansionBombIsRejected) {
  std::string dtd = "<!DOCTYPE root [\n<!ENTITY a0 \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    dtd += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) dtd += "&a" + std::to_string(i - 1) + ";";
    dtd += "\">\n";
  }
  dtd += "]>\n";
  const std::string message = rejection(dtd +
                                        "<root><skill><shortname>剣</shortname>"
                                        "<name>&a9;</name></skill></root>");
  EXPECT_PRED_FORMAT2(containsText, message, "line 13, column ");
  EXPECT_PRED_FORMAT2(containsText, message, "more than '1000' entity expansions");
}

TEST_F(SafeXml, ModestInternalEntitiesStillWork) {
  std::string xml = "<!DOCTYPE root [<!ENTITY k \"剣\">]><root>";
  for (int i = 0; i < 100; ++i)
    xml += "<skill><shortname>&k;</shortname><name>&lt;&amp;</name></skill>";
  xml += "</root>";
  std::string error;
  ASSERT_TRUE(loadText(cat, xml, error)) << error;
  EXPECT_EQ(skillCount, 100);
  EXPECT_STREQ(SkillTable[99].name, "&");
}

// A document of depth elements nested in one another around the catalogue
// "<skill>" at its core.
std::string nested(int depth) {
  std::string xml;
  xml.reserve(static_cast<size_t>(depth) * 8);
  for (int i = 0; i < depth - 2; ++i) xml += "<a>";
  xml += skill("剣");
  for (int i = 0; i < depth - 2; ++i) xml += "</a>";
  return xml;
}

TEST_F(SafeXml, NestingIsBoundedAndRejectedWhereItGoesTooDeep) {
  std::string error;
  // The skill and its shortname are two of the levels; the message points
  // behind the start tag of the one too deep.
  ASSERT_TRUE(loadText(cat, nested(kMaxXmlDepth), error)) << error;
  EXPECT_EQ(skillCount, 1);
  const std::string message = rejection("\n" + nested(kMaxXmlDepth + 1));
  EXPECT_EQ(message,
            "Skills.xml: line 2, column 208: elements nested more than 64 deep (a "
            "catalogue needs four or five levels)");
  // A million levels are rejected at the 65th, before the parser goes deeper.
  EXPECT_PRED_FORMAT2(containsText, rejection(nested(1000000)),
                      "line 1, column 196: elements nested more than 64 deep");
}

// A document whose text between elements is units characters of white space.
std::string withWhiteSpace(uint64_t units, const std::string& dtd = "") {
  return dtd + "<root>" + std::string(units, ' ') + skill("剣") + "</root>";
}

TEST_F(SafeXml, ExpandedTextIsBounded) {
  std::string error;
  // All of it counts: white space between elements too, and every piece.
  ASSERT_TRUE(loadText(cat, withWhiteSpace(kMaxXmlTextUnits - 2), error)) << error;
  EXPECT_PRED_FORMAT2(containsText, rejection(withWhiteSpace(kMaxXmlTextUnits + 1)),
                      "more than 8388608 characters of text, entities expanded");
  // White space that a grammar makes ignorable also counts.
  const std::string grammar =
      "<!DOCTYPE root [<!ELEMENT root (skill)*><!ELEMENT skill (shortname)>"
      "<!ELEMENT shortname (#PCDATA)>]>";
  EXPECT_PRED_FORMAT2(containsText, rejection(withWhiteSpace(kMaxXmlTextUnits + 1, grammar)),
                      "more than 8388608 characters of text");
}

std::string entityDocument(size_t valueUnits, int references, const std::string& where) {
  std::string xml = "<!DOCTYPE root [<!ENTITY e \"" + std::string(valueUnits, 'x') + "\">]>";
  std::string refs;
  for (int i = 0; i < references; ++i) refs += "&e;";
  if (where == "attribute") return xml + "<root a=\"" + refs + "\">" + skill("剣") + "</root>";
  return xml + "<root>" + refs + skill("剣") + "</root>";
}

TEST_F(SafeXml, EntityValuesAreBoundedWhereTheyAreDeclared) {
  std::string error;
  ASSERT_TRUE(loadText(cat, entityDocument(kMaxEntityUnits, 3, "text"), error)) << error;
  EXPECT_EQ(rejection(entityDocument(kMaxEntityUnits + 1, 3, "text")),
            "Skills.xml: line 1, column 8224: entity 'e' holds 8193 characters (an entity holds "
            "at most 8192)");
  // Ten megabytes referenced 999 times, in text or in an attribute value
  // (which the parser would build whole): rejected before any reference.
  for (const char* where : {"text", "attribute"}) {
    SCOPED_TRACE(where);
    EXPECT_PRED_FORMAT2(containsText, rejection(entityDocument(10000000, 999, where)),
                        "entity 'e' holds 10000000 characters");
  }
  // Within both bounds an attribute is as large as expanded text may get.
  ASSERT_TRUE(loadText(cat, entityDocument(kMaxEntityUnits, 999, "attribute"), error)) << error;
  EXPECT_PRED_FORMAT2(containsText, rejection(entityDocument(kMaxEntityUnits, 1001, "attribute")),
                      "more than '1000' entity expansions");
}

}  // namespace
