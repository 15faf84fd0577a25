/*
 * Runs the check subcommand: the parsed options go into one shared struct, the folder is checked,
 * the listed problems and their count are written in one piece, and a failing result is then
 * thrown as an exit status. The callbacks hold the struct, so it outlives the function that
 * registers them. The kinds named with --allow are tested during parsing, before the folder is
 * looked at.
 */
#include "companion/commands/check_command.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "companion/checks/input_check.h"
#include "companion/commands/input_folder.h"
#include "companion/output/standard_output.h"

namespace {

struct CheckOptions {
  std::string folder = ".";
  bool strict = false;
  std::vector<std::string> allowed;  // kinds of warning --strict lets pass
};

// Where the explanations of the kinds of warning start in the help.
constexpr size_t kKindColumn = 16;

// The exit status of a check that found problems.
constexpr int kProblemsFound = 1;

std::string kindNames() {
  std::string names;
  for (const WarningKind& kind : kWarningKinds)
    names += (names.empty() ? "" : ", ") + std::string(kind.name);
  return names;
}

void runCheck(const CheckOptions& options) {
  requireFolder(options.folder);
  const CheckReport report = checkFolder(options.folder);
  std::string out;
  for (const Problem& problem : report.listed()) out += formatProblem(problem) + "\n";
  // The number left out is worked out from the total, so it fits the lines above only as long as
  // listed() stops at kMaxListedProblems.
  if (report.problems() > kMaxListedProblems) {
    out += "(" + std::to_string(report.problems() - kMaxListedProblems) + " more not listed)\n";
  }
  writeStdout(out + formatCount(report) + "\n");
  // An error fails the check with or without --strict; the allowed kinds are looked at only when
  // --strict is given.
  const bool failing =
      report.errors() > 0 || (options.strict && report.warningsBesides(options.allowed) > 0);
  // The report must be out by now: the exception carries only the status, and main returns it
  // without printing anything.
  if (failing) throw CLI::RuntimeError(kProblemsFound);
}

}  // namespace

void addCheckCommand(CLI::App& app) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App* check = app.add_subcommand(
      "check", "Report every error and likely mistake in a folder's Skills.xml and chara.txt");
  addFolderOptions(*check, options->folder);
  CLI::Option* strict = check->add_flag("--strict", options->strict,
                                        "exit with status 1 on warnings too (notes never count)");
  // Each --allow takes one word, but the option may be repeated; TakeAll hands the words of all of
  // them to the callback together.
  check
      ->add_option(
          "--allow",
          [options](const CLI::results_t& texts) {
            for (const std::string& text : texts) {
              size_t start = 0;
              for (;;) {
                const size_t comma = text.find(',', start);
                // Without a further comma npos is the length and takes the rest. An empty piece,
                // as after a trailing comma, is looked up like any other.
                const std::string kind =
                    text.substr(start, comma == std::string::npos ? comma : comma - start);
                if (!isWarningKind(kind)) {
                  throw CLI::ValidationError(
                      "--allow",
                      "'" + kind + "' is no kind of warning (the kinds: " + kindNames() + ")");
                }
                options->allowed.push_back(kind);
                if (comma == std::string::npos) break;
                start = comma + 1;
              }
            }
            return true;
          },
          "with --strict, let the warnings of these kinds pass (the kind ends each warning's "
          "line: [speed]); the kinds: " +
              kindNames())
      ->type_size(1)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name("KIND,...")
      ->needs(strict);
  std::string kinds = "The kinds of warning:\n";
  for (const WarningKind& kind : kWarningKinds) {
    // A name may have at most kKindColumn characters, since the difference is unsigned; "speed"
    // with its 5 gets 11 spaces.
    kinds += "  " + std::string(kind.name) +
             std::string(kKindColumn - std::strlen(kind.name), ' ') + kind.what + "\n";
  }
  check->footer(kinds);
  check->callback([options] { runCheck(*options); });
}
