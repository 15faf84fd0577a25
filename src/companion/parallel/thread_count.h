#pragma once

#include <algorithm>
#include <thread>

// The most threads a subcommand starts (the tournament's and the seed
// search's --jobs): far above the cores of any machine this runs on, and
// low enough that their stacks fit in memory.
inline constexpr unsigned kMaxJobs = 1024;

// The threads a --jobs of jobs asks for: that many, or every core for 0.
inline unsigned jobsOrCores(unsigned jobs) {
  return jobs != 0 ? jobs : std::max(1u, std::thread::hardware_concurrency());
}
