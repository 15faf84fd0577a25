/*
 * Registers the replay subcommand and, when it is chosen, turns its options into a RunSetup and
 * plays one match through runBattle. Parsing fills a shared ReplayOptions first, and the callback
 * then reads it.
 */
#include "companion/replay_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "companion/number_options.h"

namespace {

struct ReplayOptions {
  std::string folder = ".";
  std::optional<uint32_t> seed;
  // Empty without --pair, otherwise two entry numbers counted from 1, which are passed on
  // unchanged. The option's expected(2) is what makes reading elements 0 and 1 in runReplay valid.
  std::vector<size_t> pair;
  std::string out;
};

void runReplay(const ReplayOptions& options) {
  RunSetup setup;
  setup.folder = options.folder;
  setup.logPath = options.out;
  if (!options.pair.empty()) setup.pair = std::array<size_t, 2>{options.pair[0], options.pair[1]};
  // The program seeds from the clock as it starts; so does a replay without
  // a seed, and says which one it took.
  const uint32_t seed = seedOrClock(options.seed);
  const int status = runBattle(seed, setup);
  // Hands the status to CLI11 as the exit code, without adding a message of its own.
  if (status != 0) throw CLI::RuntimeError(status);  // the run has said what went wrong
}

}  // namespace

void addReplayCommand(CLI::App& app) {
  // The options must outlive this function, because parsing writes to them after it has returned.
  // The callback's copy of the shared pointer keeps them alive.
  auto options = std::make_shared<ReplayOptions>();
  CLI::App* replay = app.add_subcommand(
      "replay", "Play the match skill-battle plays in a folder when the clock reads a given seed");
  replay->add_option("--folder", options->folder, "the folder of Skills.xml and chara.txt")
      ->capture_default_str()
      ->type_name("DIR");
  replay->add_option("--seed", options->seed, "the clock's reading (default: the clock now)")
      ->check(seedNumber())
      ->type_name("N");
  replay
      ->add_option("--pair", options->pair,
                   "roster entries I and J (from 1, in file order; I plays first) instead of "
                   "the first two")
      ->delimiter(',')
      ->expected(2)
      ->check(entryNumber())
      ->type_name("I,J");
  replay->add_option("--out", options->out, "write the log to FILE instead of DIR/resultia.txt")
      ->type_name("FILE");
  replay->callback([options] { runReplay(*options); });
}
