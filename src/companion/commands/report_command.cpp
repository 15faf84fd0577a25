#include "companion/commands/report_command.h"

#include <memory>
#include <string>
#include <variant>

#include "companion/output/atomic_file.h"
#include "companion/output/file_options.h"
#include "companion/output/standard_output.h"
#include "companion/pages/ablation_page.h"
#include "companion/pages/balance_page.h"
#include "companion/pages/comparison_page.h"
#include "companion/pages/sweep_page.h"
#include "companion/pages/tournament_page.h"
#include "companion/variants/variants_reader.h"

namespace {

struct ReportOptions {
  std::string json;
  std::string html;
};

template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

void runReport(const ReportOptions& options) {
  checkOutput("--html", options.html, {options.json});
  const bool fromInput = isStandardStream(options.json);
  const std::string source = fromInput ? kStandardInputName : options.json;
  const FiguresFile figures =
      fromInput ? parseFiguresFile(readStandardInput(kMaxTournamentBytes), source)
                : readFiguresFile(options.json);
  const std::string page =
      std::visit(Overloaded{
                     [&](const Tournament& t) { return renderTournamentPage(t, source); },
                     [&](const AblationRun& run) { return renderAblationPage(run, source); },
                     [&](const ComparisonRun& run) { return renderComparisonPage(run, source); },
                     [&](const BalanceFigures& run) { return renderBalancePage(run, source); },
                     [&](const Sweep& sweep) { return renderSweepPage(sweep, source); },
                 },
                 figures);
  writeFileAtomically(options.html, page);
}

}  // namespace

void addReportCommand(CLI::App& app) {
  auto options = std::make_shared<ReportOptions>();
  CLI::App* report = app.add_subcommand(
      "report",
      "Turn the JSON of a tournament, an ablation, a comparison, a sweep or a balance search "
      "into one self-contained HTML page");
  report
      ->add_option("TOURNAMENT", options->json,
                   "the JSON of a tournament or a merge, of ablate, compare, sweep or balance (-: "
                   "standard input)")
      ->required()
      ->check(fileName())
      ->type_name("TOURNAMENT.json");
  report->add_option("--html", options->html, "the page to write (-: to standard output)")
      ->required()
      ->check(fileName())
      ->type_name("FILE");
  report->callback([options] { runReport(*options); });
}
