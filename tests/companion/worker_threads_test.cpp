// Threads that cannot all start: the ones that did are stopped and joined,
// and the error says how many of how many started.

#include "companion/parallel/worker_threads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "companion/parallel/thread_count.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

// In a child whose address space has room for only a few thread stacks,
// starts kMaxJobs threads that run until they are stopped; says what the
// failure told, the count of started threads written as N.
std::string failureInSmallAddressSpace(const std::string& report) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    unsigned long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = 64ul << 20;
    const rlimit limit{pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(9);
    std::atomic<unsigned> ran{0};
    std::atomic<bool> stopped{false};
    std::string told = "all started";
    try {
      startThreads(
          kMaxJobs,
          [&](unsigned) {
            ++ran;
            while (!stopped.load()) std::this_thread::yield();
          },
          [&] { stopped = true; });
    } catch (const ThreadsNotStarted& e) {
      std::string what = e.what();
      const std::string count = std::to_string(e.started());
      if (what.rfind("only " + count + " ", 0) == 0) what.replace(5, count.size(), "N");
      told = what + "; asked " + std::to_string(e.asked()) +
             (e.started() == ran.load() ? "; each started one ran and was joined" : "; lost some") +
             (e.started() < e.asked() ? "" : "; none missing");
    }
    test_support::writeFile(report, told);
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return "no child";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return test_support::readFile(report);
}

TEST(WorkerThreads, ThoseThatCannotStartAreCountedAndTheOthersJoined) {
  if (companion_support::kAddressSpaceIsShadowed) GTEST_SKIP() << "sanitizer build";
  const test_support::TempDir folder;
  EXPECT_EQ(failureInSmallAddressSpace(folder.file("report")),
            "only N of 1024 threads could start: Resource temporarily unavailable; asked 1024; "
            "each started one ran and was joined");
}

}  // namespace
