#include "companion/commands/replay_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "companion/commands/input_folder.h"
#include "companion/commands/number_options.h"
#include "companion/output/file_options.h"
#include "companion/output/standard_output.h"

namespace {

struct ReplayOptions {
  std::string folder = ".";
  std::optional<uint32_t> seed;
  std::vector<size_t> pair;
  std::string out;
};

void runReplay(const ReplayOptions& options) {
  requireFolder(options.folder);
  const std::vector<std::string> inputs = {runFilePath(options.folder, kCatalogueFile),
                                           runFilePath(options.folder, kRosterFile)};
  // The log in the folder is the program's own: whether it can be written is
  // said as the program says it, once the inputs are read.
  if (options.out.empty()) {
    refuseInputAsOutput("", runFilePath(options.folder, kLogFile), inputs);
  } else {
    checkOutput("--out", options.out, inputs);
  }
  RunSetup setup;
  setup.folder = options.folder;
  // The log goes down the way of every log; standard output is a file.
  setup.logPath = isStandardStream(options.out) ? "/dev/stdout" : options.out;
  if (!options.pair.empty()) setup.pair = std::array<size_t, 2>{options.pair[0], options.pair[1]};
  // The program seeds from the clock as it starts; so does a replay without
  // a seed, and says which one it took.
  const uint32_t seed = seedOrClock(options.seed, isStandardStream(options.out));
  const int status = runBattle(seed, setup);
  if (status != 0) throw CLI::RuntimeError(status);  // the run has said what went wrong
}

}  // namespace

void addReplayCommand(CLI::App& app) {
  auto options = std::make_shared<ReplayOptions>();
  CLI::App* replay = app.add_subcommand(
      "replay", "Play the match skill-battle plays in a folder when the clock reads a given seed");
  addFolderOptions(*replay, options->folder);
  addSeedOption(*replay, options->seed, "the clock's reading (default: the clock now)");
  addEntriesOption(*replay, "--pair", options->pair, 2,
                   "roster entries I and J (from 1, in file order; I plays first) instead of "
                   "the first two")
      ->type_name("I,J");
  replay
      ->add_option("--out", options->out,
                   "write the log to FILE instead of DIR/resultia.txt (-: to standard output)")
      ->check(fileName())
      ->type_name("FILE");
  replay->callback([options] { runReplay(*options); });
}
