/*
 * Finds the seeds that could have produced a battle log and prints them one per line on standard
 * output, while notices and progress go to standard error. The log is read first, then its
 * modification time is taken, and findLogSeeds gets both together with the callbacks that report a
 * search of the whole range. Failures leave as exceptions.
 */
#include "companion/seed_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "companion/log_seed.h"

namespace {

struct SeedOptions {
  std::string log;
  unsigned jobs = 0;  // 0: every core
  bool quiet = false;
};

// The number of 32-bit seeds, 2 to the power of 32, which a double holds exactly.
constexpr double kSeedCount = 4294967296.0;

// One line, rewritten in place, while the whole range is searched.
SearchProgress terminalProgress() {
  const auto start = std::chrono::steady_clock::now();
  return [start](uint64_t tried) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double share = static_cast<double>(tried) / kSeedCount;
    // Assumes the rest goes at the average speed so far: a quarter done after 30 s gives 30 / 0.25
    // - 30 = 90 s left. A share of 0 would divide by zero, so it shows 0.
    const double left = share > 0 ? seconds / share - seconds : 0;
    std::fprintf(stderr, "\rsearching every seed: %5.1f %% in %.0f s, about %.0f s left ",
                 100 * share, seconds, left);
    // The line has no newline while it is being rewritten. The last call adds one so that later
    // output starts on a fresh line.
    if (tried >= static_cast<uint64_t>(kSeedCount)) std::fputc('\n', stderr);
    std::fflush(stderr);
  };
}

void runSeed(const SeedOptions& options) {
  const MatchLog log = readMatchLog(options.log);
  struct stat status {};
  if (::stat(options.log.c_str(), &status) != 0) {
    throw std::runtime_error(options.log + ": " + std::strerror(errno));
  }
  const unsigned jobs =
      options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  // Rewriting a line with a carriage return only works on a terminal, so redirected output gets
  // the notice but no progress.
  const bool showProgress = !options.quiet && ::isatty(STDERR_FILENO) == 1;
  WholeRangeWatch watch;
  if (!options.quiet) {
    // Captures options by reference, which holds because watch is local and options lives through
    // the whole call.
    watch.begins = [&options] {
      std::fprintf(stderr, "%s: no seed within a day of its time fits; trying every seed\n",
                   options.log.c_str());
    };
  }
  if (showProgress) watch.progress = terminalProgress();
  const LogSeeds found = findLogSeeds(log, status.st_mtime, jobs, watch);
  // Tested before the empty result: a log without panels rules out no seed, so it counts as an
  // answer, whereas finding no seed for panels that are there is an error.
  if (found.noPanels) {
    std::printf("%s shows no panels: every seed fits\n", options.log.c_str());
    return;
  }
  if (found.seeds.empty()) {
    throw std::runtime_error(options.log +
                             ": no seed draws these panels (was the log changed by hand?)");
  }
  for (const uint32_t seed : found.seeds) std::printf("seed %u\n", seed);
}

}  // namespace

void addSeedCommand(CLI::App& app) {
  // Shared with the callback, which runs after this function has returned.
  auto options = std::make_shared<SeedOptions>();
  CLI::App* seed =
      app.add_subcommand("seed", "Find the seeds whose panels give a battle log's opening grids");
  seed->add_option("LOG", options->log, "the battle log (as skill-battle writes it)")
      ->required()
      ->type_name("LOG");
  seed->add_option("--jobs,-j", options->jobs, "threads for the search of the whole range")
      ->default_str("every core")
      ->type_name("J");
  seed->add_flag("--quiet,-q", options->quiet, "no notice or progress on standard error");
  seed->callback([options] { runSeed(*options); });
}
