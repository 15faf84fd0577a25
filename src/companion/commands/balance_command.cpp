/*
 * Registers the balance subcommand and runs it: it searches values for a few skill fields, then
 * writes the chosen ones into a copy of the catalogue, the search as JSON, and a table. What can
 * fail is tried before the search, since the search is the long part: the ranges are read against
 * the loaded catalogue, the budget is compared with one round, and the edit of the catalogue text
 * is rehearsed. The edits made for that rehearsal are kept and given the chosen values afterwards,
 * so they must stay in the order of the varied fields.
 */
#include "companion/commands/balance_command.h"

#include <cmath>
#include <filesystem>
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
#include "companion/variants/balance_json.h"
#include "companion/variants/balance_run.h"
#include "companion/variants/catalogue_edit.h"
#include "companion/variants/skill_setting.h"

namespace {

// budget is optional so that a budget that was not given can be told from a given 0, which is
// refused later as below one round.
struct BalanceOptions {
  std::string folder = ".";
  std::vector<std::string> varies;
  double band = kDefaultBand;
  std::optional<uint64_t> budget;
  uint64_t matches = kDefaultBalanceMatches;
  std::optional<uint32_t> seed;
  unsigned jobs = 0;
  std::string out;
  std::string json;
  ProgressChoice progress;
};

// Never returns, so callers need no return or else after it. The message reads like "battle-lab
// balance: --band: ...".
[[noreturn]] void refuse(const std::string& option, const std::string& what) {
  throw std::runtime_error("battle-lab balance: " + option + ": " + what);
}

// Two existing folders are compared as file system objects, so a link or another spelling of the
// same folder counts as equal. A folder that is yet to be created has no such identity, so then
// the resolved paths are compared instead.
bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error)) {
    return std::filesystem::equivalent(a, b, error);
  }
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

void runBalanceCommand(const BalanceOptions& options) {
  // Written as a negated range test so that a NaN, for which every comparison is false, is refused
  // too.
  if (!(options.band > 0 && options.band <= kMaxBand)) {
    refuse("--band", "the band must lie in (0, 50] points");
  }
  if (options.varies.empty()) refuse("--vary", "give at least one field to vary");
  if (options.varies.size() > kMaxVaries) {
    refuse("--vary", "at most " + std::to_string(kMaxVaries) + " fields");
  }
  const std::string cataloguePath = runFilePath(options.folder, kCatalogueFile);
  const std::string rosterPath = runFilePath(options.folder, kRosterFile);
  // Writing into the input folder would replace the very Skills.xml and chara.txt the search was
  // based on.
  if (!options.out.empty() && sameFolder(options.out, options.folder)) {
    refuse("--out", options.out + " is the input folder");
  }
  if (!options.json.empty()) checkOutput("--json", options.json, {cataloguePath, rosterPath});
  RunFiles files;
  if (!loadRunFiles(options.folder, files)) throw CLI::RuntimeError(1);
  // Both texts are copied before files is moved from below: the output is made from the original
  // bytes, not from the parsed catalogue and roster.
  const std::string catalogueBytes = files.catalogueBytes;
  const std::string rosterBytes = files.rosterBytes;
  const PlayInputs base = playInputsOf(std::move(files));

  std::vector<BalanceVary> varies;
  for (const std::string& text : options.varies) {
    try {
      varies.push_back(readVary(text, *base.catalogue));
    } catch (const VariantError& e) {
      // The text of the option is part of the name here, so that with several --vary the faulty
      // one can be told.
      refuse("--vary " + text, e.what());
    }
  }
  try {
    refuseRepeatedVaries(varies);
  } catch (const VariantError& e) {
    refuse("--vary", e.what());
  }
  const uint64_t round = roundMatches(base.roster, options.matches);
  if (round == 0) refuse("--folder", "the roster has fewer than two entries");
  // Checked here and not while parsing, because the size of a round depends on the roster as well
  // as on --matches.
  if (options.budget && *options.budget < round) {
    refuse("--budget", std::to_string(*options.budget) + " is below one round (" +
                           std::to_string(round) + " matches)");
  }
  // The copy is tried before any match is played, so that a field the
  // file cannot take is said at once.
  std::vector<FieldEdit> edits;
  // One edit for each varied field, in the same order, since run.chosen is matched to the edits by
  // index after the search.
  for (const BalanceVary& vary : varies)
    edits.push_back({vary.skill, vary.field, vary.catalogueValue});
  if (!options.out.empty()) {
    try {
      // A rehearsal with the catalogue's present values; the resulting text is dropped, and only a
      // VariantError matters.
      editCatalogueText(catalogueBytes, edits);
    } catch (const VariantError& e) {
      refuse("--out", e.what());
    }
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    if (error) refuse("--out", options.out + ": " + error.message());
    requireWritable("--out", runFilePath(options.out, kCatalogueFile));
  }

  BalancePlan plan;
  plan.seed = seedOrClock(options.seed);
  plan.matches = options.matches;
  // 0 can only mean that no budget was given: a given one is at least a round, and a round is not
  // 0 at this point.
  plan.budget = options.budget.value_or(0);
  plan.band = options.band;
  plan.jobs = jobsOrCores(options.jobs);
  BalanceRun run;
  try {
    // The total is passed as AtMost because the search may end before it has played that many
    // matches.
    run = runBalance(base, varies, plan,
                     progressReporter(options.progress, "matches", plan.jobs,
                                      ProgressTotal::AtMost));
  } catch (const ThreadsNotStarted& e) {
    throw std::runtime_error(jobsNotStarted(e));
  }
  if (!options.out.empty()) {
    for (size_t i = 0; i < edits.size(); ++i) edits[i].value = run.chosen[i];
    // Edits the original text again, now with the chosen values. The writes run one after another,
    // so an exception from one leaves the later ones and the table undone.
    writeFileAtomically(runFilePath(options.out, kCatalogueFile),
                        editCatalogueText(catalogueBytes, edits));
    writeFileAtomically(runFilePath(options.out, kRosterFile), rosterBytes);
  }
  if (!options.json.empty()) writeFileAtomically(options.json, balanceJson(run));
  writeStdout(balanceTable(run));
}

}  // namespace

void addBalanceCommand(CLI::App& app) {
  // Held by the budget reader and the callback as well, so the options outlive this function and
  // are still there when the command line is parsed.
  auto options = std::make_shared<BalanceOptions>();
  CLI::App* balance = app.add_subcommand(
      "balance", "Search a few skill fields' values until every entry wins about half its matches");
  balance->add_option("--vary", options->varies, "a field to vary and its range of values")
      ->required()
      ->type_name("SHORTNAME.FIELD=FROM..TO");
  balance->add_option("--band", options->band, "points either side of 50 % (default 5)")
      ->type_name("P");
  addReadOption(*balance, "--budget", "matches the search may play (default: 60 rounds)",
                [options](const std::string& text) -> std::string {
                  uint64_t value = 0;
                  for (const char c : text) {
                    // Tested before the multiplication, so that value * 10 + 9 still fits in 64
                    // bits. The largest budget accepted is therefore 18446744073709551609. Signs,
                    // blanks and forms such as 1e6 are refused as non-digits.
                    if (c < '0' || c > '9' || value > (UINT64_MAX - 9) / 10) {
                      return "the budget must be a whole number of matches";
                    }
                    value = value * 10 + uint64_t(c - '0');
                  }
                  // An empty text never enters the loop and would otherwise pass as 0.
                  if (text.empty()) return "the budget must be a whole number of matches";
                  options->budget = value;
                  return "";
                })
      ->type_name("MATCHES");
  addCountOption(*balance, "--matches,-m", options->matches, "match count", 1, kMaxMatchesPerPair,
                 "matches per ordered pair and candidate")
      ->default_str(std::to_string(kDefaultBalanceMatches))
      ->type_name("M");
  addSeedOption(*balance, options->seed,
                "the seed of match 0; match m plays seed S+m, the confirmation S+M+m")
      ->type_name("S");
  balance->add_option("--folder", options->folder, "the folder of Skills.xml and chara.txt")
      ->capture_default_str()
      ->check(fileName())
      ->type_name("DIR");
  addJobsOption(*balance, options->jobs, "threads");
  balance
      ->add_option("--out", options->out,
                   "write Skills.xml with the chosen values and chara.txt into FOLDER")
      ->check(fileName())
      ->type_name("FOLDER");
  balance->add_option("--json", options->json, "write the search as JSON to FILE")
      ->check(fileName())
      ->type_name("FILE");
  addProgressOptions(*balance, options->progress);
  balance->callback([options] { runBalanceCommand(*options); });
}
