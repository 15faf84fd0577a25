// The default of --jobs: the CPUs of the process's affinity mask (taskset, a
// batch system) lowered to a cgroup's CPU quota, read from cpu.max (v2) or
// the CFS quota and period (v1) of the process's cgroup and those above it.

#include "companion/parallel/usable_cpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "companion_support.h"
#include "test_support.h"

namespace {

using companion_support::capture;
using test_support::placeExamples;
using test_support::TempDir;
using test_support::writeFile;

struct QuotaCase {
  const char* text;
  std::optional<unsigned> cpus;
};

TEST(CpuQuota, CpuMaxIsRoundedUpAndMaxIsNone) {
  const QuotaCase cases[] = {
      {"max 100000\n", std::nullopt},
      {"100000 100000\n", 1u},
      {"150000 100000\n", 2u},
      {"400000 100000", 4u},
      {"50000 100000\n", 1u},
      {"0 100000\n", std::nullopt},
      {"", std::nullopt},
      {"100000\n", std::nullopt},
      {"x 100000\n", std::nullopt},
  };
  for (const QuotaCase& row : cases) {
    EXPECT_EQ(cpuMaxLimit(row.text), row.cpus) << row.text;
  }
}

TEST(CpuQuota, CfsQuotaOfMinusOneIsNone) {
  EXPECT_EQ(cfsQuotaLimit("-1\n", "100000\n"), std::nullopt);
  EXPECT_EQ(cfsQuotaLimit("250000\n", "100000\n"), 3u);
  EXPECT_EQ(cfsQuotaLimit("200000\n", "0\n"), std::nullopt);
  EXPECT_EQ(cfsQuotaLimit("", ""), std::nullopt);
}

// A hierarchy laid out in a folder: the mountinfo line says where it is
// mounted and which part of the hierarchy the mount shows.
class CgroupTree : public ::testing::Test {
 protected:
  std::string folder(const std::string& below) {
    const std::filesystem::path path = tree.path() / below;
    std::filesystem::create_directories(path);
    return path.string();
  }
  std::string mountLine(const std::string& root, const char* type, const char* options) {
    return "30 25 0:26 " + root + " " + tree.path().string() + " rw - " + type + " cgroup " +
           options + "\n";
  }
  TempDir tree;
};

TEST_F(CgroupTree, Version2TakesTheSmallestQuotaOnTheWayUp) {
  writeFile(folder("batch") + "/cpu.max", "300000 100000\n");
  writeFile(folder("batch/job") + "/cpu.max", "max 100000\n");
  const std::string mountinfo =
      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n" + mountLine("/", "cgroup2", "rw,nsdelegate");
  EXPECT_EQ(cgroupCpuLimit("0::/batch/job\n", mountinfo), 3u);
  writeFile(folder("batch/job") + "/cpu.max", "120000 100000\n");
  EXPECT_EQ(cgroupCpuLimit("0::/batch/job\n", mountinfo), 2u);
  EXPECT_EQ(cgroupCpuLimit("0::/\n", mountinfo), std::nullopt);
}

// In a container the mount shows only the container's part of the
// hierarchy, whose path /proc/self/cgroup still names in full.
TEST_F(CgroupTree, Version1ReadsTheCpuControllersMountBelowItsRoot) {
  writeFile(folder("") + "/cpu.cfs_quota_us", "150000\n");
  writeFile(folder("") + "/cpu.cfs_period_us", "100000\n");
  const std::string mountinfo = mountLine("/docker/abc", "cgroup", "rw,memory") +
                                mountLine("/docker/abc", "cgroup", "rw,cpu,cpuacct");
  const std::string cgroup = "4:memory:/docker/abc\n3:cpu,cpuacct:/docker/abc\n0::/\n";
  EXPECT_EQ(cgroupCpuLimit(cgroup, mountinfo), 2u);
  EXPECT_EQ(cgroupCpuLimit("4:memory:/docker/abc\n", mountinfo), std::nullopt);
  EXPECT_EQ(cgroupCpuLimit(cgroup, ""), std::nullopt);
}

TEST(UsableCpus, IsAtLeastOneAndAtMostTheMachinesCpus) {
  const unsigned cpus = usableCpus();
  EXPECT_GE(cpus, 1u);
  EXPECT_LE(cpus, std::max(1u, std::thread::hardware_concurrency()));
}

// taskset narrows the CPUs of the program it starts: the default --jobs
// follows, as --progress says when it begins.
TEST(UsableCpus, TheDefaultJobsFollowTaskset) {
  int status = -1;
  capture("taskset -c 0 true", status);
  if (status != 0) GTEST_SKIP() << "taskset cannot run here";
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one CPU: nothing to narrow";
  TempDir folder;
  placeExamples(folder);
  for (const auto& [cpus, expected] :
       {std::pair{"0", "on 1 thread\n"}, std::pair{"0,1", "on 2 threads\n"}}) {
    // Standard error into the pipe, standard output away.
    const std::string shown = capture(
        "cd '" + folder.path().string() + "' && taskset -c " + cpus + " '" + BATTLE_LAB_PROGRAM +
            "' tournament --seed 1 --matches 3 --progress 2>&1 >/dev/null",
        status);
    EXPECT_EQ(status, 0) << shown;
    EXPECT_NE(shown.find(std::string("progress: 36 matches ") + expected), std::string::npos)
        << shown;
  }
}

}  // namespace
