#pragma once

#include <optional>
#include <string>
#include <string_view>

// How many CPUs this process may really use, for the default of --jobs: a
// batch system or taskset narrows the CPUs a process may run on, and a
// container's cgroup gives it a share of CPU time. A thread per core of the
// machine would then only crowd the few CPUs there are.

// The CPUs of this process's affinity mask, at most every CPU the system
// has; lowered to a cgroup's CPU quota where one is set (rounded up: a
// quota of 1.5 CPUs gives 2). At least 1.
unsigned usableCpus();

// The CPUs a cgroup's quota allows, rounded up, or nothing for no quota.
// cgroup is /proc/self/cgroup's text, mountinfo /proc/self/mountinfo's;
// the quota is read from cpu.max (cgroup v2) or cpu.cfs_quota_us and
// cpu.cfs_period_us (v1) in the process's cgroup and every cgroup above it
// up to its hierarchy's mount, the smallest one counting.
std::optional<unsigned> cgroupCpuLimit(std::string_view cgroup, std::string_view mountinfo);

// The CPUs of one quota, rounded up: cpu.max's "QUOTA PERIOD" ("max" for
// none), or v1's quota and period (a quota of -1 for none). Nothing for
// no quota or a text that is none of these.
std::optional<unsigned> cpuMaxLimit(std::string_view cpuMax);
std::optional<unsigned> cfsQuotaLimit(std::string_view quota, std::string_view period);
