#include "companion/commands/tournament_command.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "companion/output/atomic_file.h"
#include "companion/tournament/file_digest.h"
#include "companion/output/file_options.h"
#include "companion/commands/input_folder.h"
#include "companion/commands/number_options.h"
#include "companion/output/progress_line.h"
#include "companion/output/standard_output.h"
#include "companion/parallel/thread_count.h"
#include "companion/tournament/tournament_merge.h"
#include "companion/tournament/tournament_play.h"
#include "companion/tournament/tournament_reader.h"
#include "companion/tournament/tournament_table.h"
#include "companion/tournament/tournament_writer.h"
#include "companion/parallel/worker_threads.h"

namespace {

struct TournamentOptions {
  std::string folder = ".";
  uint64_t matches = kDefaultMatchesPerPair;
  std::optional<uint32_t> seed;
  std::vector<size_t> entries;
  unsigned jobs = 0;  // 0: every core
  std::optional<Shard> shard;
  std::string json;
  ProgressChoice progress;
};

// The JSON, then the table. The output was checked before the work, but a
// write can still fail (a full disk): the figures then still reach standard
// output, and the message says where they are.
void finish(const Tournament& tournament, const std::string& json) {
  std::string unwritten;
  if (!json.empty()) {
    try {
      writeFileAtomically(json, tournamentJson(tournament));
    } catch (const std::runtime_error& e) {
      unwritten = e.what();
    }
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
  if (!options.json.empty()) checkOutput("--json", options.json, {cataloguePath, rosterPath});
  const RunFiles files = loadFolderFiles(options.folder);

  TournamentPlan plan;
  plan.shard = options.shard;
  plan.seed = seedOrClock(options.seed);
  plan.matches = options.matches;
  plan.entries = options.entries;
  plan.jobs = jobsOrCores(options.jobs);
  Tournament tournament;
  try {
    tournament = playTournament(
        *files.catalogue, files.roster, plan,
        progressReporter(options.progress, "matches", plan.jobs));
  } catch (const ThreadsNotStarted& e) {
    throw std::runtime_error(jobsNotStarted(e));
  }
  // The digests are of the bytes that were played, read once.
  tournament.catalogueSha256 = sha256Hex(files.catalogueBytes);
  tournament.rosterSha256 = sha256Hex(files.rosterBytes);
  finish(tournament, options.json);
}

struct MergeOptions {
  std::vector<std::string> shards;
  std::string json;
};

void runMerge(const MergeOptions& options) {
  if (!options.json.empty()) checkOutput("--json", options.json, options.shards);
  ShardMerger merger;
  for (const std::string& path : options.shards) merger.add({path, readTournament(path)});
  finish(merger.whole(), options.json);
}

}  // namespace

void addTournamentCommand(CLI::App& app) {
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
  tournament->add_option("--json", options->json, "write every figure as JSON to FILE")
      ->check(fileName())
      ->type_name("FILE");
  addProgressOptions(*tournament, options->progress);
  tournament->callback([options] { runTournament(*options); });
}

void addMergeCommand(CLI::App& app) {
  auto options = std::make_shared<MergeOptions>();
  CLI::App* merge = app.add_subcommand(
      "merge", "Add the shards of one tournament up into the figures of the whole run");
  merge->add_option("SHARDS", options->shards, "the JSON of every shard K/N, K = 1 .. N")
      ->required()
      ->check(fileName())
      ->type_name("SHARD.json");
  merge->add_option("--json", options->json, "write the whole tournament's JSON to FILE")
      ->check(fileName())
      ->type_name("FILE");
  merge->callback([options] { runMerge(*options); });
}
