// What `battle-lab balance` spends against a full grid over the same
// ranges: for each case the search as the command plays it (its default
// budget of 60 rounds), the matches a grid of every combination of the
// ranges' values costs (their product times one round robin), and, where
// that is at most --max-grid-matches, the grid played: its best candidate
// against the search's, and the matches it spends, in its order (the
// first field outermost, each ascending), until a candidate first lies in
// the band. Counts, not times; every candidate plays the same seeds, so a
// grid's candidate and the search's of the same values have the same
// objective.
//
//   bench-balance-grid [--jobs N] [--max-grid-matches M]
//
// Prints one Markdown table row per case.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "battle/run_battle.h"
#include "catalogue/xml_library.h"
#include "companion/tournament/tournament_play.h"
#include "companion/variants/balance_run.h"
#include "companion/variants/balance_search.h"
#include "companion/variants/variant.h"

namespace {

struct Options {
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  uint64_t maxGridMatches = 100000000;
};

struct Case {
  const char* name;
  const char* folder;  // beside this program's sources
  std::vector<const char*> varies;
  uint32_t seed;
  uint64_t matches;
  double band;
};

// The known-answer fixture of the tests (two entries; the rates cross 50 %
// at damage 15), the examples with the two fields of the tests, and with
// three fields that reach the band on narrow and on wide ranges.
const Case kCases[] = {
    {"crossing", BENCH_FIXTURES_DIR "/balance-crossing", {"火.damage=1..40"}, 3, 100, 7},
    {"examples, 2 fields", EXAMPLES_DIR, {"雨.damage=0..20", "岩.damage=5..30"}, 1, 60, 5},
    {"examples, 3 fields",
     EXAMPLES_DIR,
     {"疾.damage=0..20", "岩.damage=0..30", "雨.damage=0..10"},
     1,
     60,
     5},
    {"examples, 3 wide fields",
     EXAMPLES_DIR,
     {"盾.prevent=0..100", "疾.damage=0..30", "岩.damage=0..40"},
     1,
     60,
     5},
};

[[noreturn]] void usage() {
  std::fprintf(stderr, "usage: bench-balance-grid [--jobs N] [--max-grid-matches M]\n");
  std::exit(2);
}

BalanceObjective objectiveOfValues(const PlayInputs& inputs, const std::vector<BalanceVary>& varies,
                                   const std::vector<int64_t>& values, uint32_t seed,
                                   uint64_t matches) {
  const AppliedVariant applied = applyVariant(inputs, balanceVariant(varies, values));
  TournamentPlan plan;
  plan.seed = seed;
  plan.matches = matches;
  plan.jobs = 1;
  return objectiveOf(
      entryRates(playTournament(*applied.inputs.catalogue, applied.inputs.roster, plan)));
}

// The values of grid candidate index: the last field varies fastest.
std::vector<int64_t> gridValues(const std::vector<BalanceVary>& varies, uint64_t index) {
  std::vector<int64_t> values(varies.size());
  for (size_t k = varies.size(); k-- > 0;) {
    const uint64_t size = uint64_t(varies[k].range.to - varies[k].range.from + 1);
    values[k] = varies[k].range.from + int64_t(index % size);
    index /= size;
  }
  return values;
}

std::string valuesText(const std::vector<int64_t>& values) {
  std::string out;
  for (size_t k = 0; k < values.size(); ++k) out += (k ? "," : "") + std::to_string(values[k]);
  return out;
}

std::string objectiveText(const BalanceObjective& o) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f / %.1f", o.largest, o.spread);
  return text;
}

void runCase(const Case& c, const Options& options) {
  RunFiles files;
  if (!loadRunFiles(c.folder, files)) std::exit(1);
  const PlayInputs inputs = playInputsOf(std::move(files));
  std::vector<BalanceVary> varies;
  uint64_t candidates = 1;
  for (const char* text : c.varies) {
    varies.push_back(readVary(text, *inputs.catalogue));
    candidates *= uint64_t(varies.back().range.to - varies.back().range.from + 1);
  }
  BalancePlan plan;
  plan.seed = c.seed;
  plan.matches = c.matches;
  plan.band = c.band;
  plan.jobs = options.jobs;
  const BalanceRun run = runBalance(inputs, varies, plan);
  const BalanceStep& best = run.search.steps[run.search.best];
  const uint64_t round = run.matchesPerRound;
  const uint64_t gridMatches = candidates * round;
  const bool searchInBand = run.search.stop == BalanceStop::Band;

  std::string gridBest = "not played", gridFirst = "not played", better = "-";
  if (gridMatches <= options.maxGridMatches) {
    std::vector<BalanceObjective> objectives(candidates);
    std::atomic<uint64_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < options.jobs; ++t) {
      workers.emplace_back([&] {
        for (uint64_t i = next++; i < candidates; i = next++) {
          objectives[i] =
              objectiveOfValues(inputs, varies, gridValues(varies, i), c.seed, c.matches);
        }
      });
    }
    for (std::thread& w : workers) w.join();
    uint64_t least = 0;
    for (uint64_t i = 1; i < candidates; ++i) {
      if (objectives[i] < objectives[least]) least = i;
    }
    gridBest = objectiveText(objectives[least]) + " at " + valuesText(gridValues(varies, least));
    const auto first = std::find_if(objectives.begin(), objectives.end(),
                                    [&](const BalanceObjective& o) { return o.largest <= c.band; });
    gridFirst = first == objectives.end()
                    ? std::string("never")
                    : std::to_string((uint64_t(first - objectives.begin()) + 1) * round);
    better = objectives[least] < best.objective ? "yes" : "no";
  }
  std::printf(
      "| %s | %zu | %llu | %zu | %llu | %s | %s at %s | %llu | %s | %s | %s | %.4f |\n", c.name,
      varies.size(), (unsigned long long)candidates, run.search.steps.size(),
      (unsigned long long)run.search.matchesSpent,
      searchInBand ? "band" : (run.search.stop == BalanceStop::Budget ? "budget" : "no move"),
      objectiveText(best.objective).c_str(), valuesText(best.values).c_str(),
      (unsigned long long)gridMatches, gridBest.c_str(), gridFirst.c_str(), better.c_str(),
      double(run.search.matchesSpent) / double(gridMatches));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) usage();
    const std::string option = argv[i];
    if (option == "--jobs") {
      options.jobs = unsigned(std::max(1ull, std::strtoull(argv[i + 1], nullptr, 10)));
    } else if (option == "--max-grid-matches") {
      options.maxGridMatches = std::strtoull(argv[i + 1], nullptr, 10);
    } else {
      usage();
    }
  }
  const XmlLibrary xml;
  std::printf(
      "| case | fields | grid candidates | search candidates | search matches | search stop | "
      "search best (largest / spread) at values | grid matches | grid best at values | grid "
      "matches to the band | grid better | search / grid |\n"
      "|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Case& c : kCases) runCase(c, options);
  return 0;
}
