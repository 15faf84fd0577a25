#pragma once

#include "companion/parallel/usable_cpus.h"

// The most threads a subcommand starts (the tournament's and the seed
// search's --jobs): far above the cores of any machine this runs on, and
// low enough that their stacks fit in memory.
inline constexpr unsigned kMaxJobs = 1024;

// The threads a --jobs of jobs asks for: that many, or for 0 one for each
// CPU this process may use (its affinity mask and cgroup quota, see
// usableCpus), at most kMaxJobs.
inline unsigned jobsOrCores(unsigned jobs) {
  if (jobs != 0) return jobs;
  const unsigned cpus = usableCpus();
  return cpus < kMaxJobs ? cpus : kMaxJobs;
}
