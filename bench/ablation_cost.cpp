// What an ablation costs beside the matches it plays: the ablation of one
// entry (its whole list and each skill taken out, against every other
// entry, both sides) against the same matches played as tournaments, one
// tournament of the entry and one other entry for each other entry and
// each version of the entry's list, the rosters made in memory before.
// Both on one thread, the files read once.
//
//   bench-ablation-cost --dir FOLDER [--entry I] [--matches M] [--mode MODE] [--rounds R]
//
// MODE is ablate or tournaments: the one played, between callgrind's
// start and stop of instrumentation, so that `valgrind --tool=callgrind
// --instr-atstart=no` counts its instructions alone; or alternate (the
// default): both in turn, R rounds (default 5), with the median time of
// each and the median of the round ratios. M (default 200) is the matches
// per ordered pair.

#ifdef BENCH_HAS_CALLGRIND
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "catalogue/xml_library.h"
#include "companion/tournament/tournament_play.h"
#include "companion/variants/ablation.h"
#include "companion/variants/variant.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string folder = "examples";
  size_t entry = 1;
  uint64_t matches = 200;
  std::string mode = "alternate";
  size_t rounds = 5;
};

// Every version of the entry's roster: its whole list, then without each
// skill of it, in list order, as the ablation plays them.
std::vector<Roster> versionsOf(const PlayInputs& inputs, size_t entry) {
  std::vector<Roster> rosters{inputs.roster};
  const AblationRun shape = [&] {
    AblationPlan plan;
    plan.entries = {entry};
    plan.matches = 1;
    return ablate(inputs, plan);
  }();
  for (const SkillAblation& skill : shape.ablations[0].skills) {
    rosters.push_back(
        applyVariant(inputs, {"", nullptr, {SkillRemoval{entry, skill.shortname}}}).inputs.roster);
  }
  return rosters;
}

uint64_t playAblation(const PlayInputs& inputs, const Options& options) {
  AblationPlan plan;
  plan.entries = {options.entry};
  plan.matches = options.matches;
  plan.jobs = 1;
  CALLGRIND_START_INSTRUMENTATION;
  const AblationRun run = ablate(inputs, plan);
  CALLGRIND_STOP_INSTRUMENTATION;
  uint64_t played = 0;
  for (const PairTotals& pair : run.ablations[0].base.pairs) played += pair.matches;
  return played * (1 + run.ablations[0].skills.size());
}

uint64_t playTournaments(const PlayInputs& inputs, const std::vector<Roster>& versions,
                         const Options& options) {
  uint64_t played = 0;
  CALLGRIND_START_INSTRUMENTATION;
  for (const Roster& roster : versions) {
    for (size_t other = 1; other <= roster.size(); ++other) {
      if (other == options.entry) continue;
      TournamentPlan plan;
      plan.matches = options.matches;
      plan.entries = {options.entry, other};
      plan.jobs = 1;
      const Tournament t = playTournament(*inputs.catalogue, roster, plan);
      for (const PairTotals& pair : t.pairs) played += pair.matches;
    }
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  return played;
}

template <typename Work>
double seconds(const Work& work) {
  const Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

[[noreturn]] void usage() {
  std::fputs(
      "usage: bench-ablation-cost --dir FOLDER [--entry I] [--matches M] "
      "[--mode ablate|tournaments|alternate] [--rounds R]\n",
      stderr);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) usage();
    const std::string option = argv[i];
    if (option == "--dir") {
      options.folder = argv[i + 1];
    } else if (option == "--entry") {
      options.entry = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (option == "--matches") {
      options.matches = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (option == "--mode") {
      options.mode = argv[i + 1];
    } else if (option == "--rounds") {
      options.rounds = std::strtoull(argv[i + 1], nullptr, 10);
    } else {
      usage();
    }
  }
  const XmlLibrary xml;
  RunFiles files;
  if (!loadRunFiles(options.folder, files)) return 1;
  const PlayInputs inputs = playInputsOf(std::move(files));
  const std::vector<Roster> versions = versionsOf(inputs, options.entry);

  if (options.mode == "ablate") {
    std::printf("ablation: %llu matches\n", (unsigned long long)playAblation(inputs, options));
  } else if (options.mode == "tournaments") {
    std::printf("tournaments: %llu matches\n",
                (unsigned long long)playTournaments(inputs, versions, options));
  } else if (options.mode == "alternate") {
    std::vector<double> ablation, tournaments, ratios;
    uint64_t matches = 0;
    for (size_t round = 0; round < options.rounds; ++round) {
      const double a = seconds([&] { matches = playAblation(inputs, options); });
      const double t = seconds([&] { playTournaments(inputs, versions, options); });
      ablation.push_back(a);
      tournaments.push_back(t);
      ratios.push_back(a / t);
    }
    std::printf(
        "%llu matches (%zu versions of entry %zu): ablation %.3f s, tournaments %.3f s "
        "(medians of %zu rounds); ablation / tournaments: median %.3f, %.3f to %.3f\n",
        (unsigned long long)matches, versions.size(), options.entry, median(ablation),
        median(tournaments), options.rounds, median(ratios),
        *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()));
  } else {
    usage();
  }
  return 0;
}
