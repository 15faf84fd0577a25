#pragma once

#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// Thrown when the threads of a subcommand's --jobs could not all start (too
// little memory for their stacks, a bound on the processes): says how many
// of them had started, and with what the next one failed ("only 37 of 1024
// threads could start: Resource temporarily unavailable").
class ThreadsNotStarted : public std::system_error {
 public:
  ThreadsNotStarted(const std::error_code& cause, unsigned started, unsigned asked);
  unsigned started() const { return started_; }
  unsigned asked() const { return asked_; }

 private:
  unsigned started_;
  unsigned asked_;
};

// Starts count threads, thread t running work(t). When one cannot start,
// stop() is called so that those already running end soon, they are joined
// and ThreadsNotStarted is thrown: no thread is left running, and none is
// destroyed unjoined (which would end the program).
std::vector<std::thread> startThreads(unsigned count, const std::function<void(unsigned)>& work,
                                      const std::function<void()>& stop);

// The message of a --jobs whose threads could not all start, the same for
// every subcommand that starts them.
std::string jobsNotStarted(const ThreadsNotStarted& failure);
