/*
 * Registers the order subcommand and runs its search. addOrderCommand binds the options to a
 * shared OrderOptions, and once the command line is parsed the callback hands them to runOrder.
 * That function checks the output path, loads the folder, fills an OrderPlan and refuses a bad
 * entry or budget before it takes a seed and calls searchOrder. The result goes to the JSON file
 * first, if one is wanted, and then to standard output as a table.
 */
#include "companion/commands/order_command.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "battle/run_battle.h"
#include "companion/commands/number_options.h"
#include "companion/output/atomic_file.h"
#include "companion/output/file_options.h"
#include "companion/output/progress_line.h"
#include "companion/output/standard_output.h"
#include "companion/parallel/thread_count.h"
#include "companion/parallel/worker_threads.h"
#include "companion/variants/order_output.h"
#include "companion/variants/order_search.h"
#include "companion/variants/skill_setting.h"

namespace {

struct OrderOptions {
  std::string folder = ".";
  // Counts from 1; the 0 is replaced at parsing, because the option is required and takes no less
  // than 1.
  uint64_t entry = 0;
  uint64_t budget = kDefaultOrderBudget;
  uint64_t matches = kDefaultMatchesPerPair;
  std::optional<uint32_t> seed;
  unsigned jobs = 0;
  std::string json;
  ProgressChoice progress;
};

void runOrder(const OrderOptions& options) {
  const std::string cataloguePath = runFilePath(options.folder, kCatalogueFile);
  const std::string rosterPath = runFilePath(options.folder, kRosterFile);
  // Checked ahead of loading and playing, so that a refused path costs no matches.
  if (!options.json.empty()) checkOutput("--json", options.json, {cataloguePath, rosterPath});
  RunFiles files;
  // Carries only the exit status 1 and adds no message here.
  if (!loadRunFiles(options.folder, files)) throw CLI::RuntimeError(1);
  // files is moved from here; use base for the catalogue and roster from now on.
  const PlayInputs base = playInputsOf(std::move(files));
  OrderPlan plan;
  plan.entry = options.entry;
  plan.budget = options.budget;
  plan.matches = options.matches;
  plan.jobs = jobsOrCores(options.jobs);
  // The parser can't know the roster's size, so the upper bound is tested here: a roster of 8
  // entries takes 1 to 8 and refuses 9. The index entry - 1 further down relies on this test.
  if (plan.entry < 1 || plan.entry > base.roster.size()) {
    throw std::runtime_error("--entry " + std::to_string(plan.entry) + ": not in the roster (" +
                             std::to_string(base.roster.size()) + " entries)");
  }
  // The least budget depends on the roster and on the plan, so the plan's entry and matches must
  // be set before this call.
  if (plan.budget < leastOrderBudget(base, plan)) {
    throw std::runtime_error("--budget " + std::to_string(plan.budget) +
                             ": less than one round of the search and the final comparison (" +
                             std::to_string(leastOrderBudget(base, plan)) +
                             " matches with these --matches)");
  }
  // Taken after the checks, so that a refused run doesn't first announce a seed from the clock.
  plan.seed = seedOrClock(options.seed);
  OrderResult result;
  try {
    // The total is an upper bound because the search may stop before the budget is used up.
    result = searchOrder(base, plan,
                         progressReporter(options.progress, "matches", plan.jobs,
                                          ProgressTotal::AtMost));
  } catch (const VariantError& e) {
    throw std::runtime_error("--entry " + std::to_string(plan.entry) + ": " + e.what());
  } catch (const ThreadsNotStarted& e) {
    throw std::runtime_error(jobsNotStarted(e));
  }
  // Entries count from 1 and the vector from 0, so entry 3 reads base.roster[2].
  const std::string line = rosterLine(base.roster[plan.entry - 1], result.best);
  std::string unwritten;
  if (!options.json.empty()) {
    try {
      writeFileAtomically(options.json, orderJson(result, line, plan.budget));
    } catch (const std::runtime_error& e) {
      // The failure is held back until the table is out, so that a long search isn't lost with its
      // file; it is thrown afterwards and the command still fails.
      unwritten = e.what();
    }
  }
  writeStdout(orderTable(result, line, plan.budget));
  if (!unwritten.empty())
    throw std::runtime_error(unwritten + " (the figures are on standard output)");
}

}  // namespace

void addOrderCommand(CLI::App& app) {
  // The callback holds a copy of this pointer, which keeps the options alive after this function
  // returns; the parser writes into the same object.
  auto options = std::make_shared<OrderOptions>();
  CLI::App* order = app.add_subcommand(
      "order", "Search the order of one entry's skill list that wins most against the roster");
  order->add_option("--folder", options->folder, "the folder of Skills.xml and chara.txt")
      ->capture_default_str()
      ->check(fileName())
      ->type_name("DIR");
  addCountOption(*order, "--entry", options->entry, "entry", 1, kMaxTournamentEntries,
                 "the roster entry whose list is ordered (from 1)")
      ->required()
      ->type_name("I");
  // The most is 2^40, or 1099511627776 matches; the shift is done on a uint64_t because it would
  // overflow a 32-bit int.
  addCountOption(*order, "--budget", options->budget, "budget", 1, uint64_t{1} << 40,
                 "matches the search may play")
      ->default_str(std::to_string(kDefaultOrderBudget))
      ->type_name("MATCHES");
  addCountOption(*order, "--matches,-m", options->matches, "match count", 1, kMaxMatchesPerPair,
                 "matches per ordered pair for each order")
      ->default_str(std::to_string(kDefaultMatchesPerPair))
      ->type_name("M");
  addSeedOption(*order, options->seed,
                "the seed of match 0; match m plays seed S+m (default: the clock)")
      ->type_name("S");
  addJobsOption(*order, options->jobs, "threads");
  order->add_option("--json", options->json, "write the figures as JSON to FILE")
      ->check(fileName())
      ->type_name("FILE");
  addProgressOptions(*order, options->progress);
  order->callback([options] { runOrder(*options); });
}
