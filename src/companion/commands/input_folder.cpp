/*
 * Turns a folder argument into the files a run works on. Two ways of giving the folder write to
 * the same string, which is tested before either file is opened. The catalogue is loaded and its
 * costs compiled, then the roster is read and parsed, and the first failure ends the load with an
 * exception.
 */
#include "companion/commands/input_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "catalogue/whole_file.h"
#include "combatants/roster.h"
#include "companion/output/file_options.h"

namespace {

// The error number is passed in because the file reader hands it back in its result; errno may
// have changed by then.
std::runtime_error cannotOpen(const std::string& path, int error) {
  return std::runtime_error(path + ": cannot open: " + std::strerror(error));
}

}  // namespace

void addFolderOptions(CLI::App& command, std::string& folder) {
  // capture_default_str records the value folder has at this moment, so the caller must set its
  // default before calling.
  CLI::Option* named =
      command.add_option("-f,--folder", folder, "the folder of Skills.xml and chara.txt")
          ->capture_default_str()
          ->check(fileName())
          ->type_name("DIR");
  command.add_option("DIR", folder, "the same folder, given without --folder")
      ->check(fileName())
      ->type_name("DIR")
      ->excludes(named);
}

void requireFolder(const std::string& folder) {
  struct stat status {};
  // stat follows symbolic links, so a link to a folder is accepted as a folder.
  if (::stat(folder.c_str(), &status) != 0) {
    throw std::runtime_error(folder + ": cannot open the folder: " + std::strerror(errno));
  }
  if (!S_ISDIR(status.st_mode)) throw std::runtime_error(folder + ": is no folder");
}

RunFiles loadFolderFiles(const std::string& folder) {
  requireFolder(folder);
  const std::string cataloguePath = runFilePath(folder, kCatalogueFile);
  const std::string rosterPath = runFilePath(folder, kRosterFile);
  RunFiles files;
  files.catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*files.catalogue);
  std::string error;
  // A catalogue that cannot be opened is said with the reason, as the
  // program says it; the reader's own messages name the path given here.
  if (!loadSkills(cataloguePath, cataloguePath, *files.catalogue, error, files.catalogueBytes)) {
    throw std::runtime_error(error);
  }
  // The costs are compiled from the loaded catalogue, so this must follow a successful loadSkills.
  compileCosts(*files.catalogue);
  const FileReadResult read = readWholeFile(rosterPath, kMaxInputFileBytes, files.rosterBytes);
  // Each failing status throws, so the bytes reach the parser only after a complete read within
  // the size limit.
  switch (read.status) {
    case FileReadStatus::CannotOpen:
      throw cannotOpen(rosterPath, read.errorNumber);
    case FileReadStatus::CannotRead:
      throw std::runtime_error(rosterPath + ": cannot read: " + std::strerror(read.errorNumber));
    case FileReadStatus::TooLarge:
      throw std::runtime_error(rosterPath + ": larger than " + std::to_string(kMaxInputFileBytes) +
                               " bytes");
    case FileReadStatus::Read:
      break;
  }
  if (parseRoster(files.rosterBytes.data(), files.rosterBytes.size(), rosterPath, files.roster,
                  error) != RosterStatus::Loaded) {
    throw std::runtime_error(error);
  }
  // The caller receives the parsed catalogue, which it then owns, and the roster, along with the
  // raw bytes of both files.
  return files;
}
