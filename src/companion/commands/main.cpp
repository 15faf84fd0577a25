#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/standard_descriptors.h"
#include "catalogue/xml_library.h"
#include "companion/commands/ablate_command.h"
#include "companion/commands/balance_command.h"
#include "companion/commands/check_command.h"
#include "companion/commands/compare_command.h"
#include "companion/commands/order_command.h"
#include "companion/commands/command_line.h"
#include "companion/commands/replay_command.h"
#include "companion/commands/report_command.h"
#include "companion/commands/seed_command.h"
#include "companion/commands/sweep_command.h"
#include "companion/commands/tournament_command.h"
#include "companion/commands/view_command.h"
#include "companion/output/program_version.h"

// Every subcommand registers itself with one of these; a new subcommand is
// its own file pair and one line here.
using Registration = void (*)(CLI::App&);
constexpr Registration kSubcommands[] = {
    addReplayCommand, addTournamentCommand, addMergeCommand,  addSeedCommand,
    addCheckCommand,  addViewCommand,       addReportCommand, addAblateCommand,
    addCompareCommand, addSweepCommand,     addOrderCommand,  addBalanceCommand,
};

// The word where a subcommand belongs when it names none, or null. The
// library would only say that a subcommand is required.
const char* unknownSubcommand(CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-' || std::string(argv[1]) == kHelpCommand) return nullptr;
  for (const CLI::App* subcommand : app.get_subcommands([](CLI::App*) { return true; })) {
    if (subcommand->check_name(argv[1])) return nullptr;
  }
  return argv[1];
}

// The subcommands' names, for a message.
std::string subcommandNames(CLI::App& app) {
  std::string names;
  for (const CLI::App* subcommand : app.get_subcommands([](CLI::App*) { return true; })) {
    names += (names.empty() ? "" : ", ") + subcommand->get_name();
  }
  return names;
}

// Subcommands run inside parse, from their callbacks; every error they
// throw ends the program with one line on standard error and status 1.
int main(int argc, char** argv) {
  if (!openStandardDescriptors()) return 1;
  CLI::App app("battle-lab: look at battle logs and tournaments of skill-battle", "battle-lab");
  app.formatter(std::make_shared<HelpFormatter>());
  app.set_version_flag("--version", std::string("battle-lab ") + kProgramVersion,
                       "Print the version and exit");
  app.require_subcommand(1);
  for (const Registration add : kSubcommands) add(app);
  app.footer("battle-lab help SUBCOMMAND (or SUBCOMMAND --help) tells of one subcommand.\n");
  if (argc < 2) {
    std::fprintf(stderr,
                 "battle-lab: no subcommand given (the subcommands: %s; --help tells more)\n",
                 subcommandNames(app).c_str());
    return 1;
  }
  if (std::string(argv[1]) == kHelpCommand) return runHelpCommand(app, argc, argv);
  if (const char* word = unknownSubcommand(app, argc, argv)) {
    std::fprintf(stderr, "battle-lab: '%s' is no subcommand (the subcommands: %s)\n", word,
                 subcommandNames(app).c_str());
    return 1;
  }
  try {
    const XmlLibrary xml;
    if (!xml.started()) throw std::runtime_error(xml.error());
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::RuntimeError& e) {
    // A subcommand's own exit status; it has said what there was to say.
    return e.get_exit_code();
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "%s\n", commandLineError(app, e, argc, argv).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
