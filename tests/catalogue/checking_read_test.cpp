// The checking read of the catalogue: up to its first fault it reads as
// loadSkills does, so that fault is loadSkills's message; past it, it goes
// on where it can, and leaves what it read in the catalogue.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../fuzz/reader_invariants.h"
#include "battle/bad_inputs.h"
#include "catalogue/japanese_text.h"
#include "catalogue/reading_observer.h"
#include "catalogue/skill_reader.h"
#include "catalogue_test_support.h"

namespace {

struct FaultList final : ReadingObserver {
  std::vector<CatalogueFault> faults;
  void fault(const CatalogueFault& fault) override { faults.push_back(fault); }
  void element(const ElementSeen&) override {}
  void attribute(const char*, uint64_t, uint64_t) override {}
  void text(const char*) override {}
};

FaultList inspect(const std::string& xml, Catalogue& catalogue) {
  setSkillDefaults(catalogue);
  FaultList list;
  inspectSkillsInMemory(xml.data(), xml.size(), "Skills.xml", catalogue, list);
  return list;
}

TEST(CheckingRead, FindsFirstTheFaultThatLoadSkillsGives) {
  std::vector<std::string> documents;
  for (const bad_inputs::InputCase& row : bad_inputs::kInputCases) {
    if (row.catalogue[0] != '\x01') documents.push_back(row.catalogue);
  }
  documents.push_back(bad_inputs::catalogueOfCopies(101));
  // A text too long for its field, then a character without a Shift_JIS
  // form in a later piece of it (an entity comes as a piece of its own).
  documents.push_back(catalogue(skill("火", "<name>" + std::string(kTextSize, 'x') + "&#xE9;" +
                                                std::string(kTextSize, 'y') + "</name>")));
  for (const std::string& xml : documents) {
    auto plain = std::make_unique<Catalogue>();
    std::string error;
    const bool loaded = loadText(*plain, xml, error);
    EXPECT_EQ(reader_invariants::checkingReadFault(xml.data(), xml.size(), loaded, error), "")
        << xml;
  }
}

TEST(CheckingRead, LeavesOutRefusedInputAndKeepsTheRest) {
  auto catalogue = std::make_unique<Catalogue>();
  const FaultList list =
      inspect(::catalogue(skill("火", "<cost>火</cost><cost>水</cost><cost>地</cost>") +
                          skill("水",
                                "<special>雨</special><option>3</option>"
                                "<special>税</special><option>4</option>") +
                          skill("地", "<damage>7</damage>")),
              *catalogue);
  EXPECT_EQ(list.faults.size(), 2u);
  ASSERT_EQ(catalogue->skillCount, 3);
  EXPECT_STREQ(catalogue->SkillTable[0].cost[1], jp::kWaterName.sjis)
      << "the third cost is left out";
  EXPECT_STREQ(catalogue->SkillTable[1].special, jp::kRainKey.sjis);
  EXPECT_EQ(catalogue->SkillTable[1].option[0], 3);
  EXPECT_EQ(catalogue->SkillTable[1].option[1], 0) << "the second special's option is left out";
  EXPECT_EQ(catalogue->SkillTable[2].damage, 7);
  EXPECT_EQ(std::string(catalogue->ShortnameIndex).size(), 6u);
}

}  // namespace
