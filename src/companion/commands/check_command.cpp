#include "companion/commands/check_command.h"

#include <memory>
#include <string>

#include "companion/commands/input_folder.h"
#include "companion/checks/input_check.h"
#include "companion/output/standard_output.h"

namespace {

struct CheckOptions {
  std::string folder = ".";
  bool strict = false;
};

// The exit status of a check that found problems.
constexpr int kProblemsFound = 1;

void runCheck(const CheckOptions& options) {
  requireFolder(options.folder);
  const CheckReport report = checkFolder(options.folder);
  std::string out;
  for (const Problem& problem : report.listed()) out += formatProblem(problem) + "\n";
  const size_t found = report.errors() + report.warnings();
  if (found > kMaxListedProblems) {
    out += "(" + std::to_string(found - kMaxListedProblems) + " more not listed)\n";
  }
  writeStdout(out + formatCount(report) + "\n");
  if (report.errors() > 0 || (options.strict && report.warnings() > 0)) {
    throw CLI::RuntimeError(kProblemsFound);
  }
}

}  // namespace

void addCheckCommand(CLI::App& app) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App* check = app.add_subcommand(
      "check", "Report every error and likely mistake in a folder's Skills.xml and chara.txt");
  addFolderOptions(*check, options->folder);
  check->add_flag("--strict", options->strict, "exit with status 1 on warnings too");
  check->callback([options] { runCheck(*options); });
}
