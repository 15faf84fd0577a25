#include "companion/commands/report_command.h"

#include <memory>
#include <string>

#include "companion/output/atomic_file.h"
#include "companion/output/file_options.h"
#include "companion/output/standard_output.h"
#include "companion/pages/tournament_page.h"
#include "companion/tournament/tournament_reader.h"

namespace {

struct ReportOptions {
  std::string json;
  std::string html;
};

void runReport(const ReportOptions& options) {
  checkOutput("--html", options.html, {options.json});
  const Tournament tournament =
      isStandardStream(options.json)
          ? parseTournament(readStandardInput(kMaxTournamentBytes), kStandardInputName)
          : readTournament(options.json);
  const std::string source = isStandardStream(options.json) ? kStandardInputName : options.json;
  writeFileAtomically(options.html, renderTournamentPage(tournament, source));
}

}  // namespace

void addReportCommand(CLI::App& app) {
  auto options = std::make_shared<ReportOptions>();
  CLI::App* report =
      app.add_subcommand("report", "Turn a tournament's JSON into one self-contained HTML page");
  report
      ->add_option("TOURNAMENT", options->json,
                   "the JSON of a tournament or a merge (-: standard input)")
      ->required()
      ->check(fileName())
      ->type_name("TOURNAMENT.json");
  report->add_option("--html", options->html, "the page to write (-: to standard output)")
      ->required()
      ->check(fileName())
      ->type_name("FILE");
  report->callback([options] { runReport(*options); });
}
