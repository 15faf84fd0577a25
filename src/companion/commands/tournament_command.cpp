/*
 * Runs two subcommands that end in the same output step. runTournament loads a folder, plays the
 * plan made from the options and adds digests of the input files; runMerge reads finished shards
 * and lets a ShardMerger add them up. Both check their output paths before the work and pass a
 * Tournament to finish, which writes JSON, CSV and table.
 */
#include "companion/commands/tournament_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "companion/commands/input_folder.h"
#include "companion/commands/number_options.h"
#include "companion/commands/tournament_csv.h"
#include "companion/output/atomic_file.h"
#include "companion/output/file_options.h"
#include "companion/output/progress_line.h"
#include "companion/output/standard_output.h"
#include "companion/output/table_outputs.h"
#include "companion/parallel/thread_count.h"
#include "companion/parallel/worker_threads.h"
#include "companion/tournament/file_digest.h"
#include "companion/tournament/tournament_merge.h"
#include "companion/tournament/tournament_play.h"
#include "companion/tournament/tournament_reader.h"
#include "companion/tournament/tournament_table.h"
#include "companion/tournament/tournament_writer.h"

namespace {

struct TournamentOptions {
  std::string folder = ".";
  uint64_t matches = kDefaultMatchesPerPair;
  std::optional<uint32_t> seed;
  // Counted from 1; an empty list stands for the whole roster.
  std::vector<size_t> entries;
  unsigned jobs = 0;  // 0: one for each usable CPU
  // Unset unless --shard is given, in which case only a part of the matches is played.
  std::optional<Shard> shard;
  TableOutputs outputs;
  ProgressChoice progress;
};

// The JSON and the CSV, then the table, unless one of the two goes to
// standard output instead ("-"). The outputs were checked before the work,
// but a write can still fail (a full disk): the figures then still reach
// standard output, and the message says where they are.
void finish(const Tournament& tournament, const TableOutputs& outputs) {
  std::string unwritten;
  // render is a function and not a finished text, so the JSON or CSV is built only when its path
  // is given. It runs inside the try, so a runtime_error from building the text is held back like
  // one from writing it.
  const auto write = [&unwritten](const std::string& path, const auto& render) {
    if (path.empty()) return;
    try {
      writeFileAtomically(path, render());
    } catch (const std::runtime_error& e) {
      // Keeps the first failure, so a later one doesn't hide it; the second file is tried either
      // way.
      if (unwritten.empty()) unwritten = e.what();
    }
  };
  write(outputs.json, [&] { return tournamentJson(tournament); });
  write(outputs.csv, [&] { return tournamentCsv(tournament); });
  // The table would mix with the file on standard output, so it is left out. The error then goes
  // without the note about the table, which wasn't printed.
  if (outputs.takeStandardOutput()) {
    if (!unwritten.empty()) throw std::runtime_error(unwritten);
    return;
  }
  writeStdout(tournamentTable(tournament));
  if (!unwritten.empty()) {
    throw std::runtime_error(unwritten + " (the table is on standard output)");
  }
}

void runTournament(const TournamentOptions& options) {
  requireFolder(options.folder);
  const std::string cataloguePath = runFilePath(options.folder, kCatalogueFile);
  const std::string rosterPath = runFilePath(options.folder, kRosterFile);
  // A tournament can take long, so a path that can't be used is refused before loading and
  // playing.
  options.outputs.check({cataloguePath, rosterPath});
  // Kept whole until the end: the catalogue and roster are played, and the raw bytes are needed
  // again for the digests.
  const RunFiles files = loadFolderFiles(options.folder);

  TournamentPlan plan;
  // Shard K/N takes the matches m with m mod N = K-1: for 2/4 these are 1, 5, 9 and so on. The N
  // shards together cover each match once.
  plan.shard = options.shard;
  // When a file takes standard output, the line naming a clock seed goes to standard error, so
  // that it doesn't end up in the JSON or CSV.
  plan.seed = seedOrClock(options.seed, options.outputs.takeStandardOutput());
  plan.matches = options.matches;
  plan.entries = options.entries;
  plan.jobs = jobsOrCores(options.jobs);
  Tournament tournament;
  try {
    // The plan must be complete here, with jobs already turned from 0 into a thread count.
    tournament = playTournament(
        *files.catalogue, files.roster, plan,
        progressReporter(options.progress, "matches", plan.jobs));
  } catch (const ThreadsNotStarted& e) {
    throw std::runtime_error(jobsNotStarted(e));
  }
  // The digests are of the bytes that were played, read once.
  tournament.catalogueSha256 = sha256Hex(files.catalogueBytes);
  tournament.rosterSha256 = sha256Hex(files.rosterBytes);
  finish(tournament, options.outputs);
}

struct MergeOptions {
  std::vector<std::string> shards;
  TableOutputs outputs;
};

// Reads the shards in the order given and adds them to one merger, then writes the total in the
// same forms as a tournament played in one go.
void runMerge(const MergeOptions& options) {
  // The shards are the inputs here, so their paths are passed where a tournament passes its
  // catalogue and roster.
  options.outputs.check(options.shards);
  // Standard input can be read to its end only once, so a second "-" would find nothing left. The
  // count comes before any shard is read.
  const auto stdinShards =
      std::count_if(options.shards.begin(), options.shards.end(),
                    [](const std::string& path) { return isStandardStream(path); });
  if (stdinShards > 1) throw std::runtime_error("-: standard input can be one shard only");
  ShardMerger merger;
  for (const std::string& path : options.shards) {
    // The path goes along with the parsed figures, so the merger knows where each shard came from.
    // Parsing happens one shard at a time, and an exception from any of them ends the command
    // before an output is written.
    merger.add(
        {path, isStandardStream(path)
                   ? parseTournament(readStandardInput(kMaxTournamentBytes), kStandardInputName)
                   : readTournament(path)});
  }
  // Asked for once all the shards have been added, since the total depends on them all.
  finish(merger.whole(), options.outputs);
}

}  // namespace

void addTournamentCommand(CLI::App& app) {
  // The callback's copy of the pointer keeps the options alive for the run, after this function
  // has returned.
  auto options = std::make_shared<TournamentOptions>();
  CLI::App* tournament = app.add_subcommand(
      "tournament", "Play every ordered pair of the roster's entries many times: win rates");
  addFolderOptions(*tournament, options->folder);
  addCountOption(*tournament, "--matches,-m", options->matches, "match count", 1,
                 kMaxMatchesPerPair, "matches per ordered pair")
      ->default_str(std::to_string(kDefaultMatchesPerPair))
      ->type_name("M");
  addSeedOption(*tournament, options->seed,
                "the seed of match 0; match m plays seed S+m (default: the clock)")
      ->type_name("S");
  addEntriesOption(*tournament, "--entries", options->entries, 0,
                   "only these roster entries (from 1, comma-separated; default: all)")
      ->type_name("LIST");
  addJobsOption(*tournament, options->jobs, "threads");
  addShardOption(*tournament, options->shard,
                 "play only the matches m with m mod N = K-1 and write a shard (see merge)");
  addTableOutputOptions(*tournament, options->outputs, "every figure");
  addProgressOptions(*tournament, options->progress);
  tournament->callback([options] { runTournament(*options); });
}

void addMergeCommand(CLI::App& app) {
  auto options = std::make_shared<MergeOptions>();
  CLI::App* merge = app.add_subcommand(
      "merge", "Add the shards of one tournament up into the figures of the whole run");
  // A positional argument bound to a vector, so it takes several files; being required, it gives
  // runMerge at least one.
  merge->add_option("SHARDS", options->shards, "the JSON of every shard K/N, K = 1 .. N")
      ->required()
      ->check(fileName())
      ->type_name("SHARD.json");
  addTableOutputOptions(*merge, options->outputs, "the whole tournament's figures");
  merge->callback([options] { runMerge(*options); });
}
