/*
 * Loads a folder's skill catalogue and then its roster into one PlayInputs, stopping at the first
 * failure with a std::runtime_error.
 */
#include "companion/variants/folder_files.h"

#include <memory>
#include <stdexcept>

#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "catalogue/whole_file.h"

PlayInputs loadFolderInputs(const std::string& folder) {
  RunFiles files;
  std::string error;
  const std::string cataloguePath = runFilePath(folder, kCatalogueFile);
  files.catalogue = std::make_unique<Catalogue>();
  // The defaults go in before the file is loaded, since setting them afterwards could overwrite
  // what was read.
  setSkillDefaults(*files.catalogue);
  if (!loadSkills(cataloguePath, cataloguePath, *files.catalogue, error, files.catalogueBytes)) {
    throw std::runtime_error(error);
  }
  // Costs are compiled from the loaded skills, so this has to follow a successful loadSkills.
  compileCosts(*files.catalogue);

  const std::string rosterPath = runFilePath(folder, kRosterFile);
  // Only Read goes on to the parser; each other status throws with the roster's path in front.
  switch (readWholeFile(rosterPath, kMaxInputFileBytes, files.rosterBytes).status) {
    case FileReadStatus::Read:
      break;
    case FileReadStatus::CannotOpen:
      throw std::runtime_error(rosterPath + ": cannot be opened");
    case FileReadStatus::CannotRead:
      throw std::runtime_error(rosterPath + ": cannot be read");
    case FileReadStatus::TooLarge:
      throw std::runtime_error(rosterPath + ": larger than " + std::to_string(kMaxInputFileBytes) +
                               " bytes");
  }
  if (parseRoster(files.rosterBytes.data(), files.rosterBytes.size(), rosterPath, files.roster,
                  error) != RosterStatus::Loaded) {
    throw std::runtime_error(error);
  }
  return playInputsOf(std::move(files));
}
