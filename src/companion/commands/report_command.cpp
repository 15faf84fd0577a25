/*
 * Turns a JSON file of figures into an HTML page. The callback set by addReportCommand passes the
 * two paths to runReport, which checks the output, reads and parses the figures, renders the page
 * in memory and writes it last.
 */
#include "companion/commands/report_command.h"

#include <memory>
#include <string>

#include "companion/output/atomic_file.h"
#include "companion/output/file_options.h"
#include "companion/output/standard_output.h"
#include "companion/pages/figures_page.h"
#include "companion/variants/variants_reader.h"

namespace {

struct ReportOptions {
  std::string json;
  std::string html;
};

void runReport(const ReportOptions& options) {
  // Runs before the input is read, and is given the input's path along with the output's.
  checkOutput("--html", options.html, {options.json});
  const bool fromInput = isStandardStream(options.json);
  // With "-" there is no file name to show, so a fixed name for standard input goes to the parser
  // and the page instead.
  const std::string source = fromInput ? kStandardInputName : options.json;
  const FiguresFile figures =
      fromInput ? parseFiguresFile(readStandardInput(kMaxFiguresBytes), source)
                : readFiguresFile(options.json);
  // The page is complete before the write begins, so figures that fail to parse or render leave
  // the output untouched.
  const std::string page = renderFiguresPage(figures, source);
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
