#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "battle/standard_descriptors.h"
#include "catalogue/xml_library.h"
#include "companion/check_command.h"
#include "companion/replay_command.h"
#include "companion/report_command.h"
#include "companion/seed_command.h"
#include "companion/tournament_command.h"
#include "companion/view_command.h"

// Every subcommand registers itself with one of these; a new subcommand is
// its own file pair and one line here.
using Registration = void (*)(CLI::App&);
constexpr Registration kSubcommands[] = {
    addReplayCommand, addTournamentCommand, addMergeCommand,  addSeedCommand,
    addCheckCommand,  addViewCommand,       addReportCommand,
};

// Subcommands run inside parse, from their callbacks; every error they
// throw ends the program with one line on standard error and status 1.
int main(int argc, char** argv) {
  if (!openStandardDescriptors()) return 1;
  CLI::App app("battle-lab: look at battle logs and tournaments of skill-battle", "battle-lab");
  app.require_subcommand(1);
  for (const Registration add : kSubcommands) add(app);
  try {
    const XmlLibrary xml;
    if (!xml.started()) throw std::runtime_error(xml.error());
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::RuntimeError& e) {
    // A subcommand's own exit status; it has said what there was to say.
    return e.get_exit_code();
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "battle-lab: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
