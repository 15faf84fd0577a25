/*
 * Plays two folders' versions of the input files on the same seeds and reports what differs.
 * Whatever can refuse the run comes first: the JSON path is checked, both folders are loaded and
 * the two are tested against each other. Only then is the seed settled and the matches played, and
 * the JSON and the table come last. Failures leave as exceptions, reworded here where the folder
 * names or the thread count help the user.
 */
#include "companion/commands/compare_command.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "battle/run_battle.h"
#include "companion/commands/figures_output.h"
#include "companion/commands/number_options.h"
#include "companion/output/file_options.h"
#include "companion/output/progress_line.h"
#include "companion/parallel/thread_count.h"
#include "companion/parallel/worker_threads.h"
#include "companion/variants/comparison.h"
#include "companion/variants/folder_files.h"
#include "companion/variants/skill_setting.h"
#include "companion/variants/variants_json.h"
#include "companion/variants/variants_table.h"

namespace {

// The options write straight into these fields while the command line is parsed, so the struct
// must stay in place until the callback has run.
struct CompareOptions {
  std::string baseFolder;
  std::string newFolder;
  uint64_t matches = kDefaultMatchesPerPair;
  std::optional<uint32_t> seed;
  unsigned jobs = 0;  // 0: every core
  std::string json;
  ProgressChoice progress;
};

void runCompare(const CompareOptions& options) {
  // The path is checked before anything is loaded, so a refused one costs no matches; the check is
  // also given the four files this run reads.
  if (!options.json.empty()) {
    checkOutput("--json", options.json,
                {runFilePath(options.baseFolder, kCatalogueFile),
                 runFilePath(options.baseFolder, kRosterFile),
                 runFilePath(options.newFolder, kCatalogueFile),
                 runFilePath(options.newFolder, kRosterFile)});
  }
  const PlayInputs base = loadFolderInputs(options.baseFolder);
  const PlayInputs changed = loadFolderInputs(options.newFolder);
  ComparePlan plan;
  plan.matches = options.matches;
  // --jobs accepts nothing below 1, so a 0 here can only be the field's initial value and means
  // that the option was not given.
  plan.jobs = jobsOrCores(options.jobs);
  // What makes the two incomparable is found before the seed is taken.
  const auto cannotCompare = [&](const VariantError& e) {
    // The exception is returned and not thrown, so that the throw stays visible in the handler
    // that uses it.
    return std::runtime_error("cannot compare " + options.baseFolder + " with " +
                              options.newFolder + ": " + e.what());
  };
  try {
    checkComparable(base, options.baseFolder, changed, options.newFolder);
  } catch (const VariantError& e) {
    throw cannotCompare(e);
  }
  // Without --seed this prints a "seed N" line on standard output; taken any earlier, it would
  // leave that line behind for a pair of folders that is then refused.
  plan.seed = seedOrClock(options.seed);
  ComparisonRun run;
  try {
    run = compareVersions(
        base, options.baseFolder, changed, options.newFolder, plan,
        progressReporter(options.progress, "matches", plan.jobs));
  } catch (const ThreadsNotStarted& e) {
    throw std::runtime_error(jobsNotStarted(e));
  }
  // The JSON is passed as a function and built only when a file was named; the table is built
  // before the call, so it exists before the file is written.
  writeFiguresAndTable(
      options.json, [&] { return comparisonJson(run); }, comparisonTable(run));
}

}  // namespace

void addCompareCommand(CLI::App& app) {
  auto options = std::make_shared<CompareOptions>();
  CLI::App* compare = app.add_subcommand(
      "compare",
      "Two versions of the files on the same matches: what a balance change moves, entry by entry");
  compare->add_option("BASE_FOLDER", options->baseFolder, "the folder of the files as they are")
      ->required()
      ->check(fileName())
      ->type_name("BASE_FOLDER");
  compare->add_option("NEW_FOLDER", options->newFolder, "the folder of the changed files")
      ->required()
      ->check(fileName())
      ->type_name("NEW_FOLDER");
  // The option is read by a callback, so the library cannot find the default by itself.
  // default_str only feeds the help; the value used without the option is the field's initialiser,
  // and both come from the same constant.
  addCountOption(*compare, "--matches,-m", options->matches, "match count", 1, kMaxMatchesPerPair,
                 "matches per ordered pair, on each version")
      ->default_str(std::to_string(kDefaultMatchesPerPair))
      ->type_name("M");
  // With --seed 7, match 0 plays seed 7 and match 3 plays seed 10, on both versions.
  addSeedOption(*compare, options->seed,
                "the seed of match 0; match m plays seed S+m (default: the clock)")
      ->type_name("S");
  addJobsOption(*compare, options->jobs, "threads");
  compare->add_option("--json", options->json, "write every figure as JSON to FILE")
      ->check(fileName())
      ->type_name("FILE");
  addProgressOptions(*compare, options->progress);
  compare->footer(
      "Entries are matched by name; one that only one version has is listed and not played. "
      "Each change comes with the 95 % interval of the paired difference; * marks an interval "
      "that excludes 0.\nExample: battle-lab compare shipped changed --seed 7 --matches 500 "
      "--json compare.json, then battle-lab report compare.json --html compare.html");
  // The copied pointer keeps the options alive after this function returns; the references given
  // to the library above point into them.
  compare->callback([options] { runCompare(*options); });
}
