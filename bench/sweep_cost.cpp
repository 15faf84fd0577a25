// What a sweep costs against doing it by hand: the sweep of one skill's
// field over V values (the files read once, the round robin played on the
// catalogue as it is and for each value not read as its own), against V
// tournaments, each of its own folder whose Skills.xml has the value
// written in, read from the files as `battle-lab tournament` reads them.
// With --with-own the tournaments play the files as they are too, as by
// hand the catalogue's own figures need. The edited files are written
// before; both run on one thread.
//
//   bench-sweep-cost --dir FOLDER --skill SHORTNAME --field FIELD --values LIST
//                    [--matches M] [--seed S] --mode sweep|tournaments
//                    [--with-own yes]
//
// The mode played runs between callgrind's start and stop of
// instrumentation, so that `valgrind --tool=callgrind --instr-atstart=no`
// counts its instructions alone. SHORTNAME is UTF-8, LIST as sweep takes
// it; M (default 200) is the matches per ordered pair. Each mode prints the
// matches it played.

#ifdef BENCH_HAS_CALLGRIND
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "catalogue/xml_library.h"
#include "companion/tournament/tournament_play.h"
#include "companion/variants/catalogue_edit.h"
#include "companion/variants/sweep.h"
#include "companion/variants/variant.h"

namespace {

struct Options {
  std::string folder;
  std::string skill;
  std::string field;
  std::string values;
  uint64_t matches = 200;
  uint32_t seed = 1;
  std::string mode;
  bool withOwn = false;
};

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

PlayInputs inputsIn(const std::string& folder) {
  RunFiles files;
  if (!loadRunFiles(folder, files)) std::exit(1);
  return playInputsOf(std::move(files));
}

uint64_t playSweep(const Options& options) {
  CALLGRIND_START_INSTRUMENTATION;
  const PlayInputs base = inputsIn(options.folder);
  SweepPlan plan;
  plan.shortname = options.skill;
  plan.field = options.field;
  plan.values = sweepValues(options.values);
  plan.seed = options.seed;
  plan.matches = options.matches;
  plan.jobs = 1;
  const Sweep sweep = runSweep(base, plan);
  CALLGRIND_STOP_INSTRUMENTATION;
  return sweep.matchesPlayed;
}

// One folder a value, its Skills.xml the file's bytes with the value
// written in (checked as the reader reads it back), its chara.txt the
// file's; with --with-own the files' own folder after them.
std::vector<std::string> editedFolders(const Options& options, const std::string& scratch) {
  const PlayInputs base = inputsIn(options.folder);
  const int32_t skill = skillOfShortname(*base.catalogue, options.skill);
  const std::string catalogue = bytesOf(runFilePath(options.folder, kCatalogueFile));
  const std::string roster = bytesOf(runFilePath(options.folder, kRosterFile));
  std::vector<std::string> folders;
  for (const std::string& value : sweepValues(options.values)) {
    const std::string folder = scratch + "/" + value;
    std::filesystem::create_directories(folder);
    const int64_t number = std::strtoll(value.c_str(), nullptr, 10);
    writeBytes(runFilePath(folder, kCatalogueFile),
               editCatalogueText(catalogue, {{skill, options.field, number}}));
    writeBytes(runFilePath(folder, kRosterFile), roster);
    if (numericField(*inputsIn(folder).catalogue, skill, options.field) != number) {
      std::fprintf(stderr, "%s: the edited file does not read as %s\n", folder.c_str(),
                   value.c_str());
      std::exit(1);
    }
    folders.push_back(folder);
  }
  if (options.withOwn) folders.push_back(options.folder);
  return folders;
}

uint64_t playTournaments(const std::vector<std::string>& folders, const Options& options) {
  uint64_t played = 0;
  CALLGRIND_START_INSTRUMENTATION;
  for (const std::string& folder : folders) {
    const PlayInputs inputs = inputsIn(folder);
    TournamentPlan plan;
    plan.seed = options.seed;
    plan.matches = options.matches;
    plan.jobs = 1;
    const Tournament t = playTournament(*inputs.catalogue, inputs.roster, plan);
    for (const PairTotals& pair : t.pairs) played += pair.matches;
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  return played;
}

[[noreturn]] void usage() {
  std::fputs(
      "usage: bench-sweep-cost --dir FOLDER --skill SHORTNAME --field FIELD --values LIST "
      "[--matches M] [--seed S] --mode sweep|tournaments [--with-own yes]\n",
      stderr);
  std::exit(2);
}

void run(const Options& options) {
  if (options.mode == "sweep") {
    std::printf("sweep: %llu matches\n", (unsigned long long)playSweep(options));
  } else if (options.mode == "tournaments") {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("bench-sweep-cost-" + std::to_string(getpid()));
    const std::vector<std::string> folders = editedFolders(options, scratch.string());
    const uint64_t played = playTournaments(folders, options);
    std::filesystem::remove_all(scratch);
    std::printf("tournaments: %llu matches\n", (unsigned long long)played);
  } else {
    usage();
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) usage();
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--dir") {
      options.folder = value;
    } else if (option == "--skill") {
      options.skill = value;
    } else if (option == "--field") {
      options.field = value;
    } else if (option == "--values") {
      options.values = value;
    } else if (option == "--matches") {
      options.matches = std::strtoull(value.c_str(), nullptr, 10);
    } else if (option == "--seed") {
      options.seed = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (option == "--mode") {
      options.mode = value;
    } else if (option == "--with-own" && value == "yes") {
      options.withOwn = true;
    } else {
      usage();
    }
  }
  if (options.folder.empty() || options.skill.empty() || options.field.empty() ||
      options.values.empty()) {
    usage();
  }
  const XmlLibrary xml;
  try {
    run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
