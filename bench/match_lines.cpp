// Plays matches on a catalogue and roster loaded once, the first two
// characters against each other, and prints the lines and bytes of their
// logs: the driver for counting the match's instructions per log line under
// callgrind, which can count playMatch alone (the one on roster entries: it
// calls the one on resolved entries, and a pattern that matched both would
// turn the count off inside it):
//
//   valgrind --tool=callgrind --toggle-collect='playMatch(*RosterEntry const&*'
//     bench-match-lines SKILLS.xml CHARA.txt [--seed N] [--matches N] [--sink memory|none]
//
// Each match takes the next seed (the first is --seed, default 20240601).
// With a memory sink it also prints a hash (64-bit FNV-1a) of all logs, so
// that two builds can be shown to write the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "battle/match.h"
#include "bench_catalogue.h"
#include "catalogue/xml_library.h"
#include "combatants/battle_log.h"
#include "combatants/roster.h"

namespace {

constexpr uint32_t kDefaultSeed = 20240601;

int usage() {
  std::fprintf(stderr,
               "usage: bench-match-lines SKILLS.xml CHARA.txt [--seed N] [--matches N] "
               "[--sink memory|none]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  uint32_t seed = kDefaultSeed;
  long matches = 1;
  bool keepLog = true;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seed") == 0) {
      seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (std::strcmp(argv[i], "--matches") == 0) {
      matches = std::strtol(argv[i + 1], nullptr, 10);
    } else if (std::strcmp(argv[i], "--sink") == 0) {
      keepLog = std::strcmp(argv[i + 1], "none") != 0;
    } else {
      return usage();
    }
  }
  if ((argc - 3) % 2 != 0 || matches < 1) return usage();

  const XmlLibrary xml;
  if (!xml.started()) {
    std::fprintf(stderr, "%s\n", xml.error().c_str());
    return 1;
  }
  std::string error;
  const std::unique_ptr<Catalogue> catalogue = loadBenchCatalogue(argv[1], error);
  Roster roster;
  if (!catalogue || loadRoster(argv[2], roster, error) != RosterStatus::Loaded ||
      roster.size() < 2) {
    std::fprintf(stderr, "%s\n", error.empty() ? "fewer than two characters" : error.c_str());
    return 1;
  }

  int64_t lines = 0;
  size_t bytes = 0;
  uint64_t hash = 0xCBF29CE484222325ULL;
  for (long m = 0; m < matches; ++m) {
    BattleLog log;
    if (keepLog) openMemoryLog(log);
    playMatch(*catalogue, roster[0], roster[1], seed++, log);
    if (!closeBattleLog(log)) {
      std::fprintf(stderr, "the log failed\n");
      return 1;
    }
    lines += log.lines;
    bytes += log.memory.size();
    for (const unsigned char byte : log.memory) {
      hash ^= byte;
      hash *= 0x100000001B3ULL;
    }
  }
  std::printf("matches %ld lines %lld bytes %zu hash %016llx\n", matches,
              static_cast<long long>(lines), bytes, static_cast<unsigned long long>(hash));
  return 0;
}
