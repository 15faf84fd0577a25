// Matches per second: a tournament in one process on one thread and on all
// cores, against one skill-battle process per match, measured in the same
// run on the same folder. The three are taken in turn, rounds times, and the
// median of each is printed.
//
//   bench-tournament-rate --dir FOLDER --program SKILL_BATTLE
//                         [--matches M] [--processes K] [--rounds R]
//
// FOLDER holds Skills.xml and chara.txt; skill-battle runs there (its log
// goes to FOLDER/resultia.txt, its output to /dev/null). M is the matches
// per ordered pair of the tournament (default 2000), K the processes per
// round (default 200).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "battle/run_battle.h"
#include "catalogue/xml_library.h"
#include "companion/tournament/tournament_play.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One skill-battle run in folder; false unless it exits with status 0.
bool runProgram(const std::string& program, const std::string& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

[[noreturn]] void usage() {
  std::fputs(
      "usage: bench-tournament-rate --dir FOLDER --program SKILL_BATTLE [--matches M] "
      "[--processes K] [--rounds R]\n",
      stderr);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, program;
  uint64_t matches = 2000, processes = 200, rounds = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--dir") {
      folder = argv[i + 1];
    } else if (option == "--program") {
      program = argv[i + 1];
    } else if (option == "--matches") {
      matches = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (option == "--processes") {
      processes = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (option == "--rounds") {
      rounds = std::strtoull(argv[i + 1], nullptr, 10);
    } else {
      usage();
    }
  }
  if (folder.empty() || program.empty() || matches == 0 || processes == 0 || rounds == 0) usage();

  const XmlLibrary xml;
  RunFiles files;
  if (!xml.started() || !loadRunFiles(folder, files)) return 1;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

  std::vector<double> perProcess, oneThread, allCores;
  uint64_t played = 0;
  for (uint64_t round = 0; round < rounds; ++round) {
    Clock::time_point start = Clock::now();
    for (uint64_t k = 0; k < processes; ++k) {
      if (!runProgram(program, folder)) {
        std::fprintf(stderr, "%s failed in %s\n", program.c_str(), folder.c_str());
        return 1;
      }
    }
    perProcess.push_back(static_cast<double>(processes) / secondsSince(start));

    for (const unsigned jobs : {1u, cores}) {
      TournamentPlan plan;
      plan.seed = static_cast<uint32_t>(round * matches);
      plan.matches = jobs == 1 ? matches : matches * cores;
      plan.jobs = jobs;
      start = Clock::now();
      const Tournament t = playTournament(*files.catalogue, files.roster, plan);
      const double seconds = secondsSince(start);
      played = 0;
      for (const PairTotals& pair : t.pairs) played += pair.matches;
      (jobs == 1 ? oneThread : allCores).push_back(static_cast<double>(played) / seconds);
    }
  }

  const double process = median(perProcess), one = median(oneThread), all = median(allCores);
  std::printf("folder %s: %zu entries, %llu matches a tournament round on all cores\n",
              folder.c_str(), files.roster.size(), static_cast<unsigned long long>(played));
  std::printf("  one skill-battle process per match: %10.0f matches/s\n", process);
  std::printf("  tournament, 1 thread:               %10.0f matches/s  (%.0f x the processes)\n",
              one, one / process);
  std::printf(
      "  tournament, %2u threads:             %10.0f matches/s  (%.1f x its 1-thread rate, "
      "%.2f x %u)\n",
      cores, all, all / one, all / one / cores, cores);
  return 0;
}
