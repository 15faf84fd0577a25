/*
 * Starts a group of threads so that the caller gets either all of them running or an exception
 * with none left behind. The caller owns the returned threads and has to join them.
 */
#include "companion/parallel/worker_threads.h"

#include <string>

ThreadsNotStarted::ThreadsNotStarted(const std::error_code& cause, unsigned started, unsigned asked)
    : std::system_error(cause, "only " + std::to_string(started) + " of " + std::to_string(asked) +
                                   " threads could start"),
      started_(started),
      asked_(asked) {}

std::vector<std::thread> startThreads(unsigned count, const std::function<void(unsigned)>& work,
                                      const std::function<void()>& stop) {
  std::vector<std::thread> threads;
  // Reserving first means emplace_back doesn't have to grow the vector once threads are running.
  threads.reserve(count);
  try {
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(work, t);
  } catch (const std::system_error& e) {
    // stop() comes before the joins, which would otherwise wait for the work to run its full
    // course. A failed emplace_back adds no element, so threads.size() is the number that started.
    stop();
    for (std::thread& thread : threads) thread.join();
    throw ThreadsNotStarted(e.code(), static_cast<unsigned>(threads.size()), count);
  } catch (...) {
    stop();
    for (std::thread& thread : threads) thread.join();
    throw;
  }
  return threads;
}

std::string jobsNotStarted(const ThreadsNotStarted& failure) {
  return std::string("--jobs: ") + failure.what();
}
