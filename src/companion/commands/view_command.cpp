/*
 * Adds the view subcommand and runs it. Parsing fills a ViewOptions, and the callback hands it to
 * runView, which reads the log, checks the chosen turn and then writes either a page or text. The
 * turn is checked before either kind of output begins.
 */
#include "companion/commands/view_command.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "companion/output/atomic_file.h"
#include "companion/output/file_options.h"
#include "companion/logs/log_reader.h"
#include "companion/logs/log_text.h"
#include "companion/pages/match_page.h"
#include "companion/commands/number_options.h"
#include "companion/output/standard_output.h"

namespace {

struct ViewOptions {
  std::string log = "resultia.txt";
  // Empty means the whole log, which keeps a missing option apart from a number that is out of
  // range.
  std::optional<int64_t> turn;
  std::string html;
};

void runView(const ViewOptions& options) {
  if (!options.html.empty()) checkOutput("--html", options.html, {options.log});
  const MatchLog log =
      isStandardStream(options.log)
          ? parseMatchLog(readStandardInput(kMaxReadableLogBytes), kStandardInputName)
          : readMatchLog(options.log);
  try {
    // Called only for its exception; the turn it returns is not used here.
    if (options.turn) requireTurn(log, *options.turn);
  } catch (const std::out_of_range& e) {
    // The message from requireTurn does not say which log it is about, so the name is put in
    // front.
    throw std::runtime_error(options.log + ": " + e.what());
  }
  if (!options.html.empty()) {
    const std::string source = isStandardStream(options.log) ? kStandardInputName : options.log;
    // 0 stands for no chosen turn; it cannot clash with a real one, as requireTurn accepts numbers
    // from 1 up.
    writeFileAtomically(options.html, renderMatchPage(log, source, options.turn.value_or(0)));
    return;
  }
  writeStdout(options.turn ? turnText(log, *options.turn) : logText(log));
}

}  // namespace

void addViewCommand(CLI::App& app) {
  // The options are bound by reference and read in the callback, after this function has returned;
  // the callback's copy of the pointer keeps them alive.
  auto options = std::make_shared<ViewOptions>();
  CLI::App* view = app.add_subcommand(
      "view", "Show a battle log: as UTF-8 text on standard output, or as one HTML page");
  view->add_option("LOG", options->log,
                   "the battle log (Shift_JIS, as the programs write it; -: standard input)")
      ->capture_default_str()
      ->check(fileName())
      ->type_name("LOG");
  addTurnOption(*view, options->turn,
                "only this turn (with --html: the turn chosen when the page opens)");
  view->add_option("--html", options->html,
                   "write one self-contained HTML page to FILE instead of text (-: to standard "
                   "output)")
      ->check(fileName())
      ->type_name("FILE");
  view->callback([options] { runView(*options); });
}
