// Allocation failure at every allocation a run makes once the catalogue is
// read: the run ends with one line and status 1, and the earlier log stays
// as it was. The failure is injected by replacing operator new, so this
// file is a test program of its own and the rest of the suite allocates as
// usual.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "battle/run_battle.h"
#include "catalogue/catalogue.h"
#include "catalogue/skill_reader.h"
#include "test_support.h"

namespace {

// Allocations counted since the last reset; the one numbered failAt throws
// (0: none does).
long allocations = 0;
long failAt = 0;

void* allocate(std::size_t size) {
  ++allocations;
  if (allocations == failAt) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// A match with acquisitions (the list grows) and panels, on a catalogue of
// one skill.
constexpr const char* kCatalogue =
    "<s><skill><shortname>ab</shortname><name>n</name><keep>1</keep><speed>0</speed>"
    "<getskill>ab</getskill></skill></s>";
constexpr const char* kRoster = "2\n40 1 3 ab one\n40 1 3 ab two\n";
constexpr uint32_t kSeed = 7;

const std::string kEarlierLog = "an earlier log\r\n";

// Standard error of the run, taken from a file for the time of one call.
struct RunResult {
  int status = -1;
  std::string err;
};

RunResult runWithFailureAt(const TempDir& folder, long allocation) {
  const std::string errFile =
      folder.path().parent_path() / (folder.path().filename().string() + "-stderr.txt");
  std::fflush(stderr);
  const int savedErr = dup(STDERR_FILENO);
  const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(err, STDERR_FILENO);
  close(err);
  allocations = 0;
  failAt = allocation;
  RunResult result;
  result.status = runBattle(kSeed, folder.path().string());
  failAt = 0;
  std::fflush(stderr);
  dup2(savedErr, STDERR_FILENO);
  close(savedErr);
  result.err = readFile(errFile);
  std::filesystem::remove(errFile);
  return result;
}

long allocationsOfCatalogue(const TempDir& folder) {
  std::string error;
  allocations = 0;
  // As the run does it: the catalogue on the heap, then the load.
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  const bool loaded = loadSkills(folder.file("Skills.xml"), *catalogue, error);
  EXPECT_TRUE(loaded) << error;
  return allocations;
}

TEST(OutOfMemory, EveryAllocationAfterTheCatalogueEndsTheRunCleanly) {
  TempDir folder;
  writeFile(folder.file("Skills.xml"), kCatalogue);
  writeFile(folder.file("chara.txt"), kRoster);
  writeFile(folder.file("resultia.txt"), kEarlierLog);

  // A run without failure, to count its allocations.
  const RunResult whole = runWithFailureAt(folder, 0);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const long total = allocations;
  const std::string log = readFile(folder.file("resultia.txt"));
  const long catalogue = allocationsOfCatalogue(folder);
  ASSERT_GT(total, catalogue);

  int failures = 0;
  for (long n = catalogue + 1; n <= total; ++n) {
    SCOPED_TRACE(n);
    writeFile(folder.file("resultia.txt"), kEarlierLog);
    const RunResult run = runWithFailureAt(folder, n);
    if (run.status == 0) {
      // Allocations before the catalogue's end are a few more in a run than
      // in the catalogue alone; a failure that fell inside the catalogue
      // reader is its own and not counted here.
      EXPECT_EQ(readFile(folder.file("resultia.txt")), log);
      continue;
    }
    ++failures;
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("out of memory"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line expected: " << run.err;
    ASSERT_EQ(readFile(folder.file("resultia.txt")), kEarlierLog);
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              3);
  }
  RecordProperty("allocations_failed", failures);
  EXPECT_GT(failures, 0);
}

}  // namespace
