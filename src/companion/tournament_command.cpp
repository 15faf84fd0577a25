/*
 * Adds the subcommands tournament and merge to a CLI11 app and runs them. Each add function binds
 * the options to a struct; parsing fills the struct, and the callback then hands it to
 * runTournament or runMerge. The first loads the folder's files, plays the plan and stamps the
 * result with the files' digests; the second adds up shards read from JSON. Both end in finish, so
 * their output has one form.
 */
#include "companion/tournament_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "companion/atomic_file.h"
#include "companion/file_digest.h"
#include "companion/number_options.h"
#include "companion/progress_line.h"
#include "companion/standard_output.h"
#include "companion/thread_count.h"
#include "companion/tournament_merge.h"
#include "companion/tournament_play.h"
#include "companion/tournament_reader.h"
#include "companion/tournament_table.h"
#include "companion/tournament_writer.h"

namespace {

struct TournamentOptions {
  std::string folder = ".";
  uint64_t matches = kDefaultMatchesPerPair;
  // Optional, so that a seed left out differs from any number given.
  std::optional<uint32_t> seed;
  std::vector<size_t> entries;
  unsigned jobs = 0;  // 0: every core
  std::string shard;
  std::string json;
  bool quiet = false;
};

// The file goes first: if writing it throws, no table reaches standard output.
void finish(const Tournament& tournament, const std::string& json) {
  if (!json.empty()) writeFileAtomically(json, tournamentJson(tournament));
  writeStdout(tournamentTable(tournament));
}

void runTournament(const TournamentOptions& options) {
  TournamentPlan plan;
  if (!options.shard.empty()) plan.shard = parseShard(options.shard);  // checked by shardNumbers
  RunFiles files;
  if (!loadRunFiles(options.folder, files))
    throw CLI::RuntimeError(1);  // the program's message is out

  plan.seed = seedOrClock(options.seed);
  plan.matches = options.matches;
  plan.entries = options.entries;
  plan.jobs = jobsOrCores(options.jobs);
  Tournament tournament =
      playTournament(*files.catalogue, files.roster, plan,
                     showsProgress(options.quiet) ? progressLine("matches") : TournamentProgress());
  // The merge compares these digests, so shards that carry different catalogue or roster digests
  // are refused.
  tournament.catalogueSha256 = fileSha256(runFilePath(options.folder, kCatalogueFile));
  tournament.rosterSha256 = fileSha256(runFilePath(options.folder, kRosterFile));
  finish(tournament, options.json);
}

struct MergeOptions {
  std::vector<std::string> shards;
  std::string json;
};

void runMerge(const MergeOptions& options) {
  ShardMerger merger;
  // Each shard is read, added and dropped in turn, so beside the running sum only one is held at a
  // time.
  for (const std::string& path : options.shards) merger.add({path, readTournament(path)});
  finish(merger.whole(), options.json);
}

}  // namespace

void addTournamentCommand(CLI::App& app) {
  // Shared ownership, because the options outlive this function: CLI11 writes into them while
  // parsing, after the return, and the callback's copy of the pointer keeps them alive.
  auto options = std::make_shared<TournamentOptions>();
  CLI::App* tournament = app.add_subcommand(
      "tournament", "Play every ordered pair of the roster's entries many times: win rates");
  tournament->add_option("--folder", options->folder, "the folder of Skills.xml and chara.txt")
      ->capture_default_str()
      ->type_name("DIR");
  tournament->add_option("--matches,-m", options->matches, "matches per ordered pair")
      ->capture_default_str()
      ->check(countNumber("match count", 1, kMaxMatchesPerPair))
      ->type_name("M");
  tournament
      ->add_option("--seed", options->seed,
                   "the seed of match 0; match m plays seed S+m (default: the clock)")
      ->check(seedNumber())
      ->type_name("S");
  tournament
      ->add_option("--entries", options->entries,
                   "only these roster entries (from 1, comma-separated; default: all)")
      ->delimiter(',')
      ->check(entryNumber())
      ->type_name("LIST");
  // The field's 0 is shown as "every core" in the help. The check covers typed values, from 1 up,
  // so 0 arises only when the option is left out.
  tournament->add_option("--jobs,-j", options->jobs, "threads")
      ->default_str("every core")
      ->check(countNumber("thread count", 1, kMaxJobs))
      ->type_name("J");
  // With 2/4 a run plays m = 1, 5, 9 and so on, since 1 mod 4 = 2 - 1; the four shards together
  // cover each m once.
  tournament
      ->add_option("--shard", options->shard,
                   "play only the matches m with m mod N = K-1 and write a shard (see merge)")
      ->check(shardNumbers())
      ->type_name("K/N");
  tournament->add_option("--json", options->json, "write every figure as JSON to FILE")
      ->type_name("FILE");
  tournament->add_flag("--quiet,-q", options->quiet, "no progress on standard error");
  tournament->callback([options] { runTournament(*options); });
}

void addMergeCommand(CLI::App& app) {
  auto options = std::make_shared<MergeOptions>();
  CLI::App* merge = app.add_subcommand(
      "merge", "Add the shards of one tournament up into the figures of the whole run");
  merge->add_option("SHARDS", options->shards, "the JSON of every shard K/N, K = 1 .. N")
      ->required()
      ->type_name("SHARD.json");
  merge->add_option("--json", options->json, "write the whole tournament's JSON to FILE")
      ->type_name("FILE");
  merge->callback([options] { runMerge(*options); });
}
