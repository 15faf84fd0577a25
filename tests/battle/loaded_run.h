#pragma once

// The catalogue and roster of a run read from files, for tests that play
// matches through the entry point.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "combatants/roster.h"

struct LoadedRun {
  std::unique_ptr<Catalogue> catalogue = std::make_unique<Catalogue>();
  Roster roster;
};

// Reads folder/catalogueFile and folder/rosterFile as the program reads its
// files; a file that does not load fails the test.
inline LoadedRun loadRun(const std::string& folder, const std::string& catalogueFile = "Skills.xml",
                         const std::string& rosterFile = "chara.txt") {
  LoadedRun run;
  setSkillDefaults(*run.catalogue);
  std::string error;
  EXPECT_TRUE(loadSkills(folder + "/" + catalogueFile, *run.catalogue, error)) << error;
  compileCosts(*run.catalogue);
  EXPECT_EQ(loadRoster(folder + "/" + rosterFile, run.roster, error), RosterStatus::Loaded)
      << error;
  return run;
}
