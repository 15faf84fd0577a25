/*
 * Plays the round robin for a list of values of one skill's field and reports the win rates.
 * addSweepCommand binds the options and its callback runs runSweepCommand, which builds a
 * SweepPlan step by step, checking values, output paths, skill, field and entries on the way. Only
 * a plan that passes gets a seed and goes to runSweep. finish then writes the files asked for and
 * the table.
 */
#include "companion/commands/sweep_command.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "companion/commands/number_options.h"
#include "companion/output/atomic_file.h"
#include "companion/output/file_options.h"
#include "companion/output/progress_line.h"
#include "companion/output/standard_output.h"
#include "companion/parallel/thread_count.h"
#include "companion/parallel/worker_threads.h"
#include "companion/variants/skill_setting.h"
#include "companion/variants/sweep.h"
#include "companion/variants/sweep_output.h"

namespace {

// Follows "--field NAME: " in the message. The same field names stand in the help of --field
// below, so a change to one list belongs in the other too.
constexpr const char* kNotNumeric =
    "is no numeric field of a skill (damage, cure, speed, maxuse, limited, prevent, level, "
    "keep, breflect, option1 .. option5)";

struct SweepOptions {
  std::string folder = ".";
  std::string skill;
  std::string field;
  std::string values;
  // Roster entries counted from 1; left empty, it stands for the whole roster.
  std::vector<size_t> entries;
  uint64_t matches = kDefaultMatchesPerPair;
  std::optional<uint32_t> seed;
  unsigned jobs = 0;
  std::string json;
  std::string csv;
  ProgressChoice progress;
};

// Writes each file asked for; a write that fails still leaves the table on
// standard output, and the message says where the figures are.
void finish(const Sweep& sweep, const SweepOptions& options) {
  // Holds the first write failure, and stays empty as long as none has happened.
  std::string unwritten;
  // An empty path means the file wasn't asked for. A failure is caught here so that the next file
  // is still tried: if the JSON can't be written, the CSV and the table still come out, and the
  // error thrown at the end names the JSON's failure.
  const auto write = [&](const std::string& path, const std::string& text) {
    if (path.empty()) return;
    try {
      writeFileAtomically(path, text);
    } catch (const std::runtime_error& e) {
      if (unwritten.empty()) unwritten = e.what();
    }
  };
  write(options.json, sweepJson(sweep));
  write(options.csv, sweepCsv(sweep));
  writeStdout(sweepTable(sweep));
  if (!unwritten.empty())
    throw std::runtime_error(unwritten + " (the table is on standard output)");
}

// The checks go from those that need only the command line to those that need the loaded catalogue
// and roster, and the matches come last. Errors get the option's name in front, so that the
// message points at what to change.
void runSweepCommand(const SweepOptions& options) {
  SweepPlan plan;
  plan.shortname = options.skill;
  plan.field = options.field;
  try {
    // Needs only the option's text, so a malformed list is refused before the folder is touched.
    plan.values = sweepValues(options.values);
  } catch (const VariantError& e) {
    throw std::runtime_error(std::string("--values: ") + e.what());
  }
  const std::string cataloguePath = runFilePath(options.folder, kCatalogueFile);
  const std::string rosterPath = runFilePath(options.folder, kRosterFile);
  if (!options.json.empty()) checkOutput("--json", options.json, {cataloguePath, rosterPath});
  if (!options.csv.empty()) checkOutput("--csv", options.csv, {cataloguePath, rosterPath});
  // The CSV is written after the JSON and would replace it. The two texts are compared as given,
  // so "-" for both is refused as well.
  if (!options.json.empty() && !options.csv.empty() && options.json == options.csv) {
    throw std::runtime_error("--csv " + options.csv + ": is the file --json names");
  }
  RunFiles files;
  // loadRunFiles reports failure by its return value; the exception passes on exit status 1
  // without a text of its own.
  if (!loadRunFiles(options.folder, files)) throw CLI::RuntimeError(1);
  // Moves the contents out of files, so later steps must read from base.
  const PlayInputs base = playInputsOf(std::move(files));
  int32_t skill = 0;
  try {
    // Turns the shortname into the number by which the catalogue's skill is asked for next, so it
    // has to come before the field check.
    skill = skillOfShortname(*base.catalogue, plan.shortname);
  } catch (const VariantError& e) {
    throw std::runtime_error("--skill " + plan.shortname + ": " + e.what());
  }
  if (!numericField(*base.catalogue, skill, plan.field)) {
    throw std::runtime_error("--field " + plan.field + ": " + kNotNumeric);
  }
  // The parser has already refused 0, so only the upper bound is left: with 8 entries in the
  // roster, 8 passes and 9 is refused. An empty list passes untouched.
  for (const size_t entry : options.entries) {
    if (entry > base.roster.size()) {
      throw std::runtime_error("--entries: entry " + std::to_string(entry) +
                               " is not in the roster (" + std::to_string(base.roster.size()) +
                               " entries)");
    }
  }
  plan.entries = options.entries;
  // Every value is read before a match is played (or a seed said): a value
  // refused costs nothing.
  try {
    // Called only for the VariantError it may throw; its result is dropped. The plan's shortname,
    // field, values and entries must be set by now, while seed, matches and jobs are still to
    // come.
    sweepVariants(base, plan);
  } catch (const VariantError& e) {
    throw std::runtime_error(std::string("--values: ") + e.what());
  }
  plan.seed = seedOrClock(options.seed);
  plan.matches = options.matches;
  // Turns the 0 of a missing --jobs into a real thread count, which both the progress reporter and
  // the sweep use.
  plan.jobs = jobsOrCores(options.jobs);
  Sweep sweep;
  try {
    // The reporter's total is left at its default kind here.
    sweep = runSweep(base, plan,
                     progressReporter(options.progress, "matches", plan.jobs));
  } catch (const ThreadsNotStarted& e) {
    throw std::runtime_error(jobsNotStarted(e));
  }
  finish(sweep, options);
}

}  // namespace

void addSweepCommand(CLI::App& app) {
  // Shared with the callback, which runs after this function has returned; the bound references
  // stay valid through its copy.
  auto options = std::make_shared<SweepOptions>();
  CLI::App* sweep = app.add_subcommand(
      "sweep", "Play the round robin for each value of one skill's field: win rates by value");
  sweep->add_option("--folder", options->folder, "the folder of Skills.xml and chara.txt")
      ->capture_default_str()
      ->check(fileName())
      ->type_name("DIR");
  sweep->add_option("--skill", options->skill, "the skill's shortname")
      ->required()
      ->type_name("SHORTNAME");
  sweep
      ->add_option("--field", options->field,
                   "the numeric field: damage, cure, speed, maxuse, limited, prevent, level, "
                   "keep, breflect, option1 .. option5")
      ->required()
      ->type_name("FIELD");
  // The text is stored unparsed and read by sweepValues in the run, so a bad list is reported
  // there and not by the parser.
  sweep
      ->add_option("--values", options->values,
                   "comma-separated values, or FROM..TO/STEP (at most " +
                       std::to_string(kMaxSweepValues) + ")")
      ->required()
      ->type_name("LIST");
  // The 0 accepts a list of any length; without the option the vector stays empty.
  addEntriesOption(*sweep, "--entries", options->entries, 0,
                   "only these roster entries (from 1, comma-separated; default: all)")
      ->type_name("LIST");
  addCountOption(*sweep, "--matches,-m", options->matches, "match count", 1, kMaxMatchesPerPair,
                 "matches per ordered pair and value")
      ->default_str(std::to_string(kDefaultMatchesPerPair))
      ->type_name("M");
  addSeedOption(*sweep, options->seed,
                "the seed of match 0; match m plays seed S+m (default: the clock)")
      ->type_name("S");
  addJobsOption(*sweep, options->jobs, "threads");
  sweep->add_option("--json", options->json, "write every figure as JSON to FILE")
      ->check(fileName())
      ->type_name("FILE");
  sweep->add_option("--csv", options->csv, "write one row per value and entry to FILE")
      ->check(fileName())
      ->type_name("FILE");
  addProgressOptions(*sweep, options->progress);
  sweep->callback([options] { runSweepCommand(*options); });
}
