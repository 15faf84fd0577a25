/*
 * Registers the ablate subcommand and runs it. Parsing fills one shared AblateOptions, and the
 * callback hands it to runAblate, which turns it into an AblationPlan, has the matches played and
 * writes the figures. Arguments that can be judged alone are refused first; entries and skills are
 * checked once the roster and catalogue are loaded, and all of this comes before the first match.
 * Failures leave as exceptions, so nothing here returns a status.
 */
#include "companion/commands/ablate_command.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "companion/commands/figures_output.h"
#include "companion/commands/number_options.h"
#include "companion/output/file_options.h"
#include "companion/output/progress_line.h"
#include "companion/parallel/thread_count.h"
#include "companion/parallel/worker_threads.h"
#include "companion/variants/ablation.h"
#include "companion/variants/skill_setting.h"
#include "companion/variants/variants_json.h"
#include "companion/variants/variants_table.h"

namespace {

// The initial values are what runAblate sees for options that were not given; an unset seed and a
// jobs of 0 are replaced by real values when the plan is filled.
struct AblateOptions {
  std::string folder = ".";
  std::vector<size_t> entries;
  bool all = false;
  std::string skills;  // comma-separated shortnames
  uint64_t matches = kDefaultMatchesPerPair;
  std::optional<uint32_t> seed;
  unsigned jobs = 0;  // 0: every core
  std::string json;
  ProgressChoice progress;
};

// Splits at every comma and keeps empty pieces: "a,,b" gives "a", "" and "b", and "a," gives "a"
// and "". An empty list gives no shortnames at all rather than one empty one, which is how the
// default, every skill of the list, reaches the plan.
std::vector<std::string> shortnamesOf(const std::string& list) {
  std::vector<std::string> shortnames;
  if (list.empty()) return shortnames;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    shortnames.push_back(list.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) return shortnames;
    start = comma + 1;
  }
}

// Runs check, naming option in its message.
template <typename Check>
void refuseAs(const char* option, const Check& check) {
  try {
    check();
  } catch (const VariantError& e) {
    // Only a VariantError gets the option's name put before it; any other exception passes through
    // unchanged.
    throw std::runtime_error(std::string(option) + ": " + e.what());
  }
}

void runAblate(const AblateOptions& options) {
  // True when both or neither were given: with --all and --entry 1 both sides are true, with
  // neither both are false.
  if (options.all == !options.entries.empty()) {
    throw std::runtime_error("battle-lab: ablate: give either --entry LIST or --all");
  }
  const std::string cataloguePath = runFilePath(options.folder, kCatalogueFile);
  const std::string rosterPath = runFilePath(options.folder, kRosterFile);
  if (!options.json.empty()) checkOutput("--json", options.json, {cataloguePath, rosterPath});
  RunFiles files;
  if (!loadRunFiles(options.folder, files)) throw CLI::RuntimeError(1);  // the message is out
  // files is moved from here, so only inputs may be used from this line on.
  const PlayInputs inputs = playInputsOf(std::move(files));

  AblationPlan plan;
  // With --all this list is empty; the plan carries no other sign of the flag.
  plan.entries = options.entries;
  plan.skills = shortnamesOf(options.skills);
  plan.matches = options.matches;
  // Settled before the run because the progress reporter needs the same number of threads as the
  // plan.
  plan.jobs = jobsOrCores(options.jobs);
  refuseAs("--entry", [&] { checkAblationEntries(inputs, plan); });
  refuseAs("--skill", [&] { checkAblationSkills(inputs, plan); });
  plan.seed = seedOrClock(options.seed);
  AblationRun run;
  try {
    run = ablate(inputs, plan,
                 progressReporter(options.progress, "matches", plan.jobs));
  } catch (const ThreadsNotStarted& e) {
    throw std::runtime_error(jobsNotStarted(e));
  }
  writeFiguresAndTable(
      options.json, [&] { return ablationJson(run); }, ablationTable(run));
}

}  // namespace

void addAblateCommand(CLI::App& app) {
  // Shared because CLI11 writes into these fields during parsing, after this function has
  // returned; the callback's copy of the pointer keeps them alive until then.
  auto options = std::make_shared<AblateOptions>();
  CLI::App* ablate = app.add_subcommand(
      "ablate",
      "What each skill is worth to an entry: its win rate with and without it, on the same seeds");
  ablate->add_option("--folder", options->folder, "the folder of Skills.xml and chara.txt")
      ->capture_default_str()
      ->check(fileName())
      ->type_name("DIR");
  addEntriesOption(*ablate, "--entry", options->entries, 0,
                   "the roster entries to ablate (from 1, comma-separated), each against every "
                   "other entry, both sides")
      ->type_name("LIST");
  ablate->add_flag("--all", options->all, "ablate every entry of the roster");
  ablate
      ->add_option("--skill", options->skills,
                   "only these skills of the entry's list (shortnames, comma-separated; default: "
                   "every skill of the list)")
      ->type_name("LIST");
  addCountOption(*ablate, "--matches,-m", options->matches, "match count", 1, kMaxMatchesPerPair,
                 "matches per ordered pair, for the whole list and for each skill taken out")
      ->default_str(std::to_string(kDefaultMatchesPerPair))
      ->type_name("M");
  addSeedOption(*ablate, options->seed,
                "the seed of match 0; match m plays seed S+m (default: the clock)")
      ->type_name("S");
  addJobsOption(*ablate, options->jobs, "threads");
  ablate->add_option("--json", options->json, "write every figure as JSON to FILE")
      ->check(fileName())
      ->type_name("FILE");
  addProgressOptions(*ablate, options->progress);
  ablate->footer(
      "Each skill's worth is the entry's win rate with the skill less without it, on the same "
      "matches (pairs, sides and seeds), with the 95 % interval of the paired difference; * marks "
      "an interval that excludes 0.\nExample: battle-lab ablate --entry 1 --seed 7 --matches 500 "
      "--json ablate.json, then battle-lab report ablate.json --html ablate.html");
  ablate->callback([options] { runAblate(*options); });
}
