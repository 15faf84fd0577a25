/*
 * Finds the seeds that could have produced a battle log's opening grids and prints them. runSeed
 * reads the log from a file or standard input, takes its modification time as a starting point,
 * and gives both to findLogSeeds with a WholeRangeWatch that reports on the long search. Finding
 * no seed is an error, while a log without panels is a normal result.
 */
#include "companion/commands/seed_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "companion/commands/number_options.h"
#include "companion/logs/log_seed.h"
#include "companion/output/file_options.h"
#include "companion/output/progress_line.h"
#include "companion/output/standard_output.h"
#include "companion/parallel/thread_count.h"
#include "companion/parallel/worker_threads.h"

namespace {

struct SeedOptions {
  std::string log;
  unsigned jobs = 0;  // 0: one for each usable CPU
  ProgressChoice progress;
};

// One more than the largest 32-bit seed: 4294967296 values from 0 to 4294967295, a count that
// itself needs 64 bits.
constexpr uint64_t kSeedCount = uint64_t{1} << 32;

void runSeed(const SeedOptions& options) {
  // The log's time says when its match was played; standard input has the
  // time of the file given to it, or of now for a pipe.
  const bool piped = isStandardStream(options.log);
  const MatchLog log =
      piped ? parseMatchLog(readStandardInput(kMaxReadableLogBytes), kStandardInputName)
            : readMatchLog(options.log);
  struct stat status {};
  // Standard input has no path, so its open descriptor is asked instead. A failure on either side
  // sets errno, which the message reads.
  if ((piped ? ::fstat(STDIN_FILENO, &status) : ::stat(options.log.c_str(), &status)) != 0) {
    throw std::runtime_error(options.log + ": " + std::strerror(errno));
  }
  const unsigned jobs = jobsOrCores(options.jobs);
  // With --quiet the begins callback stays unset, and so does progress when there is no reporter.
  WholeRangeWatch watch;
  if (!options.progress.quiet) {
    // Capturing options by reference is enough, since watch is used only within this function.
    watch.begins = [&options] {
      std::fprintf(stderr, "%s: no seed within a day of its time fits; trying every seed\n",
                   options.log.c_str());
    };
  }
  if (auto line = progressReporter(options.progress, "seeds", jobs)) {
    // line is copied into the callback because the variable ends with this if, before the search
    // starts. The total is fixed at the whole seed range.
    watch.progress = [line](uint64_t tried) { line(tried, kSeedCount); };
  }
  LogSeeds found;
  try {
    // The file's time lets the seeds within a day of it be tried first; the whole range is
    // searched only if none of them fits.
    found = findLogSeeds(log, status.st_mtime, jobs, watch);
  } catch (const ThreadsNotStarted& e) {
    throw std::runtime_error(jobsNotStarted(e));
  }
  // Tested before the empty list, so that a log without panels ends here with success whatever
  // seeds holds.
  if (found.noPanels) {
    writeStdout(options.log + " shows no panels: every seed fits\n");
    return;
  }
  if (found.seeds.empty()) {
    throw std::runtime_error(options.log +
                             ": no seed draws these panels (was the log changed by hand?)");
  }
  std::string lines;
  // Several seeds can fit the same grids, so each gets its own line: 5 and 9 give "seed 5" and
  // "seed 9".
  for (const uint32_t seed : found.seeds) lines += "seed " + std::to_string(seed) + "\n";
  writeStdout(lines);
}

}  // namespace

void addSeedCommand(CLI::App& app) {
  auto options = std::make_shared<SeedOptions>();
  CLI::App* seed =
      app.add_subcommand("seed", "Find the seeds whose panels give a battle log's opening grids");
  seed->add_option("LOG", options->log,
                   "the battle log (as skill-battle writes it; -: standard input)")
      ->required()
      ->check(fileName())
      ->type_name("LOG");
  addJobsOption(*seed, options->jobs, "threads for the search of the whole range");
  addProgressOptions(*seed, options->progress, "no notice or progress on standard error");
  seed->callback([options] { runSeed(*options); });
}
