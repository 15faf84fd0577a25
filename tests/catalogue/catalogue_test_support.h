#pragma once

#include <gtest/gtest.h>

#include <string>

#include "catalogue/skill_reader.h"
#include "catalogue/skill_table.h"

// Loads an in-memory catalogue into catalogue, freshly defaulted, named
// "Skills.xml" in messages.
inline bool loadText(Catalogue& catalogue, const std::string& xml, std::string& error) {
  setSkillDefaults(catalogue);
  return loadSkillsFromMemory(xml.data(), xml.size(), "Skills.xml", catalogue, error);
}

// A UTF-8 catalogue document around body, with the root element "root".
inline std::string catalogue(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>" + body + "</root>\n";
}

// A skill element with a shortname (needed by every skill) and more fields.
inline std::string skill(const std::string& shortname, const std::string& fields = "") {
  return "<skill><shortname>" + shortname + "</shortname>" + fields + "</skill>";
}

inline std::string fixturePath(const std::string& name) {
  return std::string(TEST_FIXTURES_DIR) + "/" + name;
}

// For EXPECT_PRED_FORMAT2: text holds part.
inline testing::AssertionResult containsText(const char* textExpr, const char* partExpr,
                                             const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << textExpr << " does not hold " << partExpr
                                     << "\n  text: " << text << "\n  part: " << part;
}
