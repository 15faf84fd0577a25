/*
 * Runs the two checks of a folder in order, sharing one decoder and one report, because the roster
 * check looks its tokens up in the catalogue that the first check fills.
 */
#include "companion/checks/input_check.h"

#include <memory>

#include "battle/run_battle.h"
#include "catalogue/catalogue.h"
#include "companion/checks/catalogue_check.h"
#include "companion/checks/roster_check.h"
#include "companion/text/shift_jis_decoder.h"

CheckReport checkFolder(const std::string& folder) {
  const std::string prefix = (folder.empty() || folder == ".") ? std::string() : folder + "/";
  const std::string cataloguePath = prefix + kCatalogueFile;
  const std::string rosterPath = prefix + kRosterFile;
  ShiftJisDecoder decoder;
  CheckReport report;
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  checkCatalogue(cataloguePath, cataloguePath, *catalogue, decoder, report);
  // Taken before the roster check adds its own errors to the same report.
  const bool catalogueFaultless = report.errors() == 0;
  checkRoster(rosterPath, rosterPath, *catalogue, catalogueFaultless, decoder, report);
  return report;
}
