// Micro-benchmarks of the engine in process: loading the 100-skill
// catalogue, one whole match, and the runaway and worst-case catalogues whose
// turns run into the bound on selection cycles (the tax storm is left to
// worst_cases.sh, which stops it at a time cap). They report; they check nothing
// beyond that each run succeeded.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "battle/match.h"
#include "battle/run_battle.h"
#include "bench_catalogue.h"
#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_reader.h"
#include "catalogue/xml_library.h"
#include "combatants/battle_log.h"
#include "combatants/roster.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSeed = 20240601;

const fs::path kFixtures = BENCH_FIXTURES_DIR;
const fs::path kExamples = EXAMPLES_DIR;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t countOccurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + what.size())) {
    ++count;
  }
  return count;
}

// Occurrences of what in a file read block by block, so a log of a GB needs
// no GB of memory. A block keeps the last bytes of the one before, so an
// occurrence across the seam counts once.
size_t countInFile(const fs::path& path, const std::string& what) {
  constexpr size_t kBlock = 1 << 20;
  std::ifstream in(path, std::ios::binary);
  std::string carry;
  std::string block(kBlock, '\0');
  size_t count = 0;
  while (in.read(block.data(), static_cast<std::streamsize>(kBlock)) || in.gcount() > 0) {
    const std::string text = carry + block.substr(0, static_cast<size_t>(in.gcount()));
    count += countOccurrences(text, what);
    const size_t keep = std::min(text.size(), what.size() - 1);
    carry = text.substr(text.size() - keep);
  }
  return count;
}

// A fresh folder under the system's temporary folder holding Skills.xml and
// chara.txt copied from the two files given; removed again on destruction.
class RunFolder {
 public:
  RunFolder(const fs::path& skills, const fs::path& roster) {
    std::string pattern = (fs::temp_directory_path() / "bench-micro-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      error_ = "cannot create a temporary folder";
      return;
    }
    path_ = pattern;
    std::error_code ec;
    fs::copy_file(skills, path_ / "Skills.xml", ec);
    if (!ec) fs::copy_file(roster, path_ / "chara.txt", ec);
    if (ec)
      error_ = "cannot copy " + skills.string() + " and " + roster.string() + ": " + ec.message();
  }
  ~RunFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const fs::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  fs::path path_;
  std::string error_;
};

// Sends standard error to a file while it lives, so that the notices of
// bounded turns can be counted rather than flood the table.
class StderrToFile {
 public:
  explicit StderrToFile(const fs::path& file) {
    std::fflush(stderr);
    saved_ = dup(2);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (saved_ >= 0 && fd >= 0) dup2(fd, 2);
    if (fd >= 0) close(fd);
  }
  ~StderrToFile() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
  }
  StderrToFile(const StderrToFile&) = delete;
  StderrToFile& operator=(const StderrToFile&) = delete;

 private:
  int saved_ = -1;
};

// setSkillDefaults, loadSkills and compileCosts on the 100-skill catalogue:
// what start-up spends on the catalogue.
void BM_LoadCatalogue(benchmark::State& state) {
  const std::string path = (kFixtures / "skills-100.xml").string();
  auto catalogue = std::make_unique<Catalogue>();
  std::string error;
  for (auto _ : state) {
    setSkillDefaults(*catalogue);
    if (!loadSkills(path, *catalogue, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    compileCosts(*catalogue);
    benchmark::DoNotOptimize(catalogue->skillCount);
  }
  state.counters["skills"] = catalogue->skillCount;
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMicrosecond);

// The same from bytes already in memory: the reader without the file.
void BM_LoadCatalogueFromMemory(benchmark::State& state) {
  const std::string data = readFile(kFixtures / "skills-100.xml");
  auto catalogue = std::make_unique<Catalogue>();
  std::string error;
  for (auto _ : state) {
    setSkillDefaults(*catalogue);
    if (!loadSkillsFromMemory(data.data(), data.size(), "skills-100.xml", *catalogue, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    compileCosts(*catalogue);
    benchmark::DoNotOptimize(catalogue->skillCount);
  }
  state.counters["skills"] = catalogue->skillCount;
}
BENCHMARK(BM_LoadCatalogueFromMemory)->Unit(benchmark::kMicrosecond);

// One whole run in a folder, as the program does it: catalogue, roster, the
// match with panels from a fixed seed, and the log written to resultia.txt
// there. Reported per match, with the turns played and the log's size.
void runMatches(benchmark::State& state, const fs::path& skills, const fs::path& roster,
                bool countNotices) {
  RunFolder folder(skills, roster);
  if (!folder.error().empty()) {
    state.SkipWithError(folder.error().c_str());
    return;
  }
  const fs::path noticesFile = folder.path() / "stderr.txt";
  int status = 0;
  {
    StderrToFile redirect(noticesFile);
    for (auto _ : state) {
      status = runBattle(kSeed, folder.path().string());
      if (status != 0) break;
    }
  }
  if (status != 0) {
    const std::string message =
        "runBattle returned " + std::to_string(status) + ": " + readFile(noticesFile);
    state.SkipWithError(message.c_str());
    return;
  }
  const fs::path log = folder.path() / "resultia.txt";
  const std::string turnHeader(jp::kTurnHeader.sjis, std::string(jp::kTurnHeader.sjis).find('%'));
  state.counters["turns"] = static_cast<double>(countInFile(log, turnHeader));
  state.counters["log_bytes"] =
      benchmark::Counter(static_cast<double>(fs::file_size(log)), benchmark::Counter::kDefaults,
                         benchmark::Counter::kIs1024);
  if (countNotices) {
    // Notices per match: one for every turn that reached the bound.
    const std::string notices = readFile(noticesFile);
    state.counters["bounded_turns"] = benchmark::Counter(
        static_cast<double>(countOccurrences(notices, "\n")), benchmark::Counter::kAvgIterations);
  }
}

void BM_Match_Skills100(benchmark::State& state) {
  runMatches(state, kFixtures / "skills-100.xml", kFixtures / "chara-100.txt", false);
}
BENCHMARK(BM_Match_Skills100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Match_Example(benchmark::State& state) {
  runMatches(state, kExamples / "Skills.xml", kExamples / "chara.txt", false);
}
BENCHMARK(BM_Match_Example)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every turn runs to the bound of selection cycles and the slot lists fill
// to their bound: the worst case the engine lets a catalogue cause.
void BM_Match_Runaway(benchmark::State& state) {
  runMatches(state, kFixtures / "runaway" / "Skills.xml", kFixtures / "runaway" / "chara.txt",
             true);
}
BENCHMARK(BM_Match_Runaway)->Unit(benchmark::kMillisecond)->UseRealTime();

// No skill is maintained and rights are plentiful: once the slot lists are
// full, every turn runs to the bound of selection cycles.
void BM_Match_Flood(benchmark::State& state) {
  runMatches(state, kFixtures / "flood" / "Skills.xml", kFixtures / "flood" / "chara.txt", true);
}
BENCHMARK(BM_Match_Flood)->Unit(benchmark::kMillisecond)->UseRealTime();

// One skill reverses the opponent's list 49 times per use, acquires itself 49
// times and adds 49 rights, on 99-byte names: a GB of log, every turn at the
// bound, 1000-slot lists reversed over and over.
void BM_Match_ReversalStorm(benchmark::State& state) {
  runMatches(state, kFixtures / "reversal-storm" / "Skills.xml",
             kFixtures / "reversal-storm" / "chara.txt", true);
}
BENCHMARK(BM_Match_ReversalStorm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A thousand two-panel slots that cannot pay, on a grid of 1000 rows: every
// selection looks at the cost of each of them.
void BM_Match_ColumnScan(benchmark::State& state) {
  runMatches(state, kFixtures / "column-scan" / "Skills.xml",
             kFixtures / "column-scan" / "chara.txt", true);
}
BENCHMARK(BM_Match_ColumnScan)->Unit(benchmark::kMillisecond)->UseRealTime();

// One match through the entry point on a catalogue and roster loaded once,
// as a batch of matches plays them: into a memory log, or into a log that
// goes nowhere and formats nothing. The seed changes with each match.
void playInProcess(benchmark::State& state, bool keepLog) {
  std::string error;
  const std::unique_ptr<Catalogue> catalogue =
      loadBenchCatalogue((kFixtures / "skills-100.xml").string(), error);
  Roster roster;
  if (!catalogue ||
      loadRoster((kFixtures / "chara-100.txt").string(), roster, error) != RosterStatus::Loaded) {
    state.SkipWithError(error.c_str());
    return;
  }
  uint32_t seed = kSeed;
  size_t bytes = 0;
  for (auto _ : state) {
    BattleLog log;
    if (keepLog) openMemoryLog(log);
    const MatchResult result = playMatch(*catalogue, roster[0], roster[1], seed++, log);
    closeBattleLog(log);
    bytes += log.memory.size();
    benchmark::DoNotOptimize(result.lastTurn);
  }
  state.counters["log_bytes"] = benchmark::Counter(
      static_cast<double>(bytes), benchmark::Counter::kAvgIterations, benchmark::Counter::kIs1024);
}

void BM_PlayMatch_MemoryLog(benchmark::State& state) { playInProcess(state, true); }
BENCHMARK(BM_PlayMatch_MemoryLog)->Unit(benchmark::kMillisecond);

void BM_PlayMatch_NoLog(benchmark::State& state) { playInProcess(state, false); }
BENCHMARK(BM_PlayMatch_NoLog)->Unit(benchmark::kMillisecond);

}  // namespace

// The XML library is started once for all benchmarks, as the program starts
// it once.
int main(int argc, char** argv) {
  const XmlLibrary xml;
  if (!xml.started()) {
    std::fprintf(stderr, "%s\n", xml.error().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
