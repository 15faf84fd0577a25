/*
 * Works out how many CPUs this process may use by taking the smaller of two figures: the CPUs in
 * its affinity mask and the CPU quota of its cgroups. For the quota, usableCpus hands the texts of
 * two /proc files to cgroupCpuLimit, which finds the mount of each hierarchy that can limit CPU
 * time and reads the quota files from the process's folder up to that mount. A file that can't be
 * read comes back as empty text, and text that doesn't parse becomes an empty optional, so a
 * missing source sets no limit instead of failing.
 */
#include "companion/parallel/usable_cpus.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The affinity mask is asked for with room for this many CPUs first, then
// twice as many until it fits; a system has far fewer than the most.
constexpr int kFirstMaskCpus = 1024;
constexpr int kMostMaskCpus = 1 << 22;
// What is read of a file of /proc or of a cgroup: these are short.
constexpr std::streamsize kMaxProcFileBytes = 1 << 20;

// Doubles the mask from 1024 CPUs, to 2048, 4096 and so on, as long as the call fails with EINVAL,
// which Linux returns for a mask smaller than its own. Any other error, a failed allocation or an
// empty mask gives nothing, and the caller falls back on the hardware's count.
std::optional<unsigned> affinityCpus() {
  for (int cpus = kFirstMaskCpus; cpus <= kMostMaskCpus; cpus *= 2) {
    cpu_set_t* mask = CPU_ALLOC(cpus);
    if (mask == nullptr) return std::nullopt;
    const size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, mask);
    const int got = sched_getaffinity(0, size, mask);
    const int count = got == 0 ? CPU_COUNT_S(size, mask) : 0;
    // Saved before CPU_FREE, which may change errno. The value counts only when got is not 0.
    const int error = errno;
    CPU_FREE(mask);
    if (got == 0) return count > 0 ? std::optional<unsigned>(count) : std::nullopt;
    if (error != EINVAL) return std::nullopt;
  }
  return std::nullopt;
}

// Reads up to the bound in one go and trims to gcount, because files under /proc report a size of
// 0 and can't be measured beforehand. The short read sets the stream's fail bit, which doesn't
// matter here.
std::string readSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  std::string text(static_cast<size_t>(kMaxProcFileBytes), '\0');
  in.read(text.data(), kMaxProcFileBytes);
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

// The whole text must be one number once trailing newlines and blanks are gone: "100000\n" parses,
// while "12x", an empty text or a value too large for T gives nothing.
template <typename T>
std::optional<T> number(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  T value{};
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || stop != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// A quota of 150000 in a period of 100000 gives (150000 + 99999) / 100000 = 2. A quota or period
// of 0 or less means no limit, which covers v1's -1, and the cap of 1 << 30 keeps the result
// within unsigned.
std::optional<unsigned> roundedUp(int64_t quota, int64_t period) {
  if (quota <= 0 || period <= 0) return std::nullopt;
  return static_cast<unsigned>(std::min<int64_t>((quota + period - 1) / period, 1 << 30));
}

// Keeps empty parts, and an empty text gives one empty part, so the result has at least one
// element. The parts point into text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t stop = text.find(separator, start);
    parts.push_back(text.substr(start, stop == std::string_view::npos ? stop : stop - start));
    if (stop == std::string_view::npos) return parts;
    start = stop + 1;
  }
}

// mountinfo writes blanks and backslashes in paths as octal escapes.
std::string unescaped(std::string_view path) {
  std::string plain;
  for (size_t i = 0; i < path.size(); ++i) {
    // Needs three octal digits after the backslash: "\040" gives 4 * 8 + 0 = 32, a blank. The
    // loop's own ++i steps over the fourth character. A backslash without such digits is copied as
    // it stands.
    if (path[i] == '\\' && i + 3 < path.size()) {
      int value = 0;
      bool octal = true;
      for (size_t k = 1; k <= 3 && octal; ++k) {
        octal = path[i + k] >= '0' && path[i + k] <= '7';
        if (octal) value = value * 8 + (path[i + k] - '0');
      }
      if (octal) {
        plain += static_cast<char>(value);
        i += 3;
        continue;
      }
    }
    plain += path[i];
  }
  return plain;
}

struct Mount {
  std::string root;   // the folder of the hierarchy mounted
  std::string point;  // where it is mounted
};

// The mount of the cgroup hierarchy: v2 ("cgroup2"), or the v1 one whose
// controllers include cpu.
std::optional<Mount> cgroupMount(std::string_view mountinfo, bool version2) {
  for (const std::string_view line : split(mountinfo, '\n')) {
    // The number of optional fields ahead of the " - " varies, so the line is cut there first. The
    // root and mount point are then fields 3 and 4 from the left, and the filesystem type and its
    // options are fields 0 and 2 of the rest.
    const size_t dash = line.find(" - ");
    if (dash == std::string_view::npos) continue;
    const std::vector<std::string_view> before = split(line.substr(0, dash), ' ');
    const std::vector<std::string_view> after = split(line.substr(dash + 3), ' ');
    if (before.size() < 5 || after.size() < 3) continue;
    if (version2) {
      if (after[0] != "cgroup2") continue;
    } else {
      const std::vector<std::string_view> options = split(after[2], ',');
      if (after[0] != "cgroup" ||
          std::find(options.begin(), options.end(), "cpu") == options.end()) {
        continue;
      }
    }
    return Mount{unescaped(before[3]), unescaped(before[4])};
  }
  return std::nullopt;
}

// The folder of the process's cgroup below the mount, and every one above
// it up to the mount's, nearest first.
std::vector<std::string> foldersUp(const Mount& mount, std::string_view cgroupPath) {
  std::string below(cgroupPath);
  // A mount may show only part of the hierarchy. With root "/a" and path "/a/b/c", below becomes
  // "/b/c" and the folders are the mount point plus "/b/c", plus "/b", and the mount point itself.
  // A path that doesn't start with the root leaves just the mount point.
  if (mount.root != "/") {
    below = below.rfind(mount.root, 0) == 0 ? below.substr(mount.root.size()) : std::string();
  }
  std::vector<std::string> folders;
  for (;;) {
    while (!below.empty() && below.back() == '/') below.pop_back();
    folders.push_back(mount.point + below);
    if (below.empty()) return folders;
    // Cuts the last component, or everything when no slash is left, so below gets shorter each
    // round and the loop ends.
    below.erase(below.rfind('/') == std::string::npos ? 0 : below.rfind('/'));
  }
}

}  // namespace

// "150000 100000\n" gives 2 and "max 100000" gives nothing. The empty text of an unreadable file
// splits into one field and so gives nothing too.
std::optional<unsigned> cpuMaxLimit(std::string_view cpuMax) {
  while (!cpuMax.empty() && cpuMax.back() == '\n') cpuMax.remove_suffix(1);
  const std::vector<std::string_view> fields = split(cpuMax, ' ');
  if (fields.size() != 2 || fields[0] == "max") return std::nullopt;
  const std::optional<int64_t> quota = number<int64_t>(fields[0]);
  const std::optional<int64_t> period = number<int64_t>(fields[1]);
  if (!quota || !period) return std::nullopt;
  return roundedUp(*quota, *period);
}

std::optional<unsigned> cfsQuotaLimit(std::string_view quota, std::string_view period) {
  const std::optional<int64_t> q = number<int64_t>(quota);
  const std::optional<int64_t> p = number<int64_t>(period);
  if (!q || !p) return std::nullopt;
  return roundedUp(*q, *p);
}

std::optional<unsigned> cgroupCpuLimit(std::string_view cgroup, std::string_view mountinfo) {
  std::optional<unsigned> limit;
  // Keeps the smallest limit found. A folder without one leaves the result alone, since a cgroup
  // is also bound by the quotas of those above it.
  const auto lower = [&limit](std::optional<unsigned> found) {
    if (found && (!limit || *found < *limit)) limit = found;
  };
  // A system can mount v1 and v2 side by side, so every line is looked at, and each takes its
  // mount and quota files by its own version.
  for (const std::string_view line : split(cgroup, '\n')) {
    // hierarchy:controllers:path; v2's hierarchy is 0 with no controllers.
    const size_t first = line.find(':');
    const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    const std::string_view path = line.substr(second + 1);
    const bool version2 = line.substr(0, first) == "0" && controllers.empty();
    if (!version2) {
      const std::vector<std::string_view> names = split(controllers, ',');
      if (std::find(names.begin(), names.end(), "cpu") == names.end()) continue;
    }
    const std::optional<Mount> mount = cgroupMount(mountinfo, version2);
    if (!mount) continue;
    for (const std::string& folder : foldersUp(*mount, path)) {
      if (version2) {
        lower(cpuMaxLimit(readSmallFile(folder + "/cpu.max")));
      } else {
        lower(cfsQuotaLimit(readSmallFile(folder + "/cpu.cfs_quota_us"),
                            readSmallFile(folder + "/cpu.cfs_period_us")));
      }
    }
  }
  return limit;
}

unsigned usableCpus() {
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  unsigned cpus = affinityCpus().value_or(std::max(1u, std::thread::hardware_concurrency()));
  const std::optional<unsigned> quota =
      cgroupCpuLimit(readSmallFile("/proc/self/cgroup"), readSmallFile("/proc/self/mountinfo"));
  if (quota) cpus = std::min(cpus, *quota);
  return std::max(1u, cpus);
}
