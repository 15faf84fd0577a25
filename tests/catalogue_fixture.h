#pragma once

// A catalogue of the test's own, started with its defaults. The references
// name the catalogue's fields as the reader and the engine know them, so that
// a check reads "SkillTable[0].level" whatever catalogue it is about.

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/catalogue.h"

class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest() { setSkillDefaults(cat); }

  // Starts the catalogue afresh with count skills of start values.
  void resetCatalogue(int32_t count) {
    setSkillDefaults(cat);
    cat.skillCount = count;
  }

  std::unique_ptr<Catalogue> owned = std::make_unique<Catalogue>();
  Catalogue& cat = *owned;
  SkillDef (&SkillTable)[kMaxSkills] = cat.SkillTable;
  int32_t& skillCount = cat.skillCount;
  char (&ShortnameIndex)[kShortnameIndexSize] = cat.ShortnameIndex;
};
