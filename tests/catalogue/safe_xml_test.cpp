// The reader reads the catalogue's own bytes only: no external DTD, no
// external entity, no schema, and a bounded number of entity expansions.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/skill_reader.h"
#include "catalogue/skill_table.h"
#include "catalogue_fixture.h"
#include "catalogue_test_support.h"

namespace {

using SafeXml = CatalogueTest;

std::string rejection(Catalogue& cat, const std::string& xml) {
  std::string error;
  EXPECT_FALSE(loadText(cat, xml, error));
  EXPECT_EQ(error.rfind("Skills.xml: ", 0), 0u) << error;
  return error;
}

TEST_F(SafeXml, ExternalEntityIsRefused) {
  // The file exists; the reader must still not open it.
  const std::string target = fixturePath("catalogue/pretty.xml");
  const std::string message = rejection(
      cat,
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
                      rejection(cat,
                                "<!DOCTYPE root [<!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">]>"
                                "<root>&net;</root>"),
                      "external resource 'http://127.0.0.1:9/x' is not allowed");
}

TEST_F(SafeXml, ExternalParameterEntityIsRefused) {
  EXPECT_PRED_FORMAT2(
      containsText,
      rejection(cat, "<!DOCTYPE root [<!ENTITY % ext SYSTEM \"ext.dtd\"> %ext;]><root/>"),
      "external resource 'ext.dtd' is not allowed");
}

TEST_F(SafeXml, DocumentThatDeclaresAnExternalDtdIsRejected) {
  const std::string message = rejection(
      cat,
      "<?xml version=\"1.0\"?>\n<!DOCTYPE root SYSTEM \"http://127.0.0.1:9/skills.dtd\">\n"
      "<root><skill><shortname>剣</shortname></skill></root>");
  EXPECT_PRED_FORMAT2(containsText, message, "line 2, column ");
  EXPECT_PRED_FORMAT2(containsText, message,
                      "external DTD 'http://127.0.0.1:9/skills.dtd' is not allowed");
  EXPECT_PRED_FORMAT2(containsText,
                      rejection(cat, "<!DOCTYPE root PUBLIC \"-//X//Y\" \"skills.dtd\" []><root/>"),
                      "external DTD 'skills.dtd' is not allowed");
}

TEST_F(SafeXml, SchemaNamedByTheDocumentIsRefused) {
  EXPECT_PRED_FORMAT2(containsText,
                      rejection(cat,
                                "<root xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                "xsi:noNamespaceSchemaLocation=\"http://127.0.0.1:9/skills.xsd\">"
                                "<skill><shortname>剣</shortname></skill></root>"),
                      "external resource 'http://127.0.0.1:9/skills.xsd' is not allowed");
  EXPECT_PRED_FORMAT2(
      containsText,
      rejection(cat,
                "<root xmlns=\"urn:x\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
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
  const std::string message = rejection(cat, dtd +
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

}  // namespace
