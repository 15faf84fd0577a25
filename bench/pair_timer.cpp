// Times commands against each other in alternating rounds (A B A B ...,
// or A B C ... with --also) and prints the median of the round ratios X/B
// for every other program X. All run in the folder given, with no arguments
// beyond their own, stdout and stderr going to files there (stdout-a.txt,
// stderr-a.txt, ...), overwritten on each run.
//
//   bench-pair-timer [--pairs N] [--warmup N] --dir FOLDER --a PROGRAM --b PROGRAM
//                    [--also PROGRAM]...
//
// Wall time is taken with CLOCK_MONOTONIC around posix_spawn and wait4;
// user + system time comes from wait4. Every run must exit with status 0,
// otherwise the timer stops with status 1 and says which run failed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// Programs beyond A and B: C to Z.
constexpr size_t kMaxAlso = 24;

struct Sample {
  double wall = 0;  // seconds
  double cpu = 0;   // user + system seconds
};

// Copies the first lines of a run's standard error to ours.
void showStart(const std::string& file) {
  std::FILE* in = std::fopen(file.c_str(), "r");
  if (in == nullptr) return;
  char line[512];
  for (int i = 0; i < 5 && std::fgets(line, sizeof line, in) != nullptr; ++i) {
    std::fprintf(stderr, "  | %s", line);
  }
  std::fclose(in);
}

double seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9; }
double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; }

// Runs program once in the current folder. Returns false when it could not
// be started or did not exit with status 0.
bool runOnce(const std::string& program, const std::string& tag, Sample& sample) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = "stdout-" + tag + ".txt";
  const std::string err = "stderr-" + tag + ".txt";
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "bench-pair-timer: cannot start %s: %s\n", program.c_str(),
                 std::strerror(spawned));
    return false;
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("bench-pair-timer: wait4");
      return false;
    }
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr,
                 "bench-pair-timer: %s did not exit with status 0 (wait status %d); its stderr:\n",
                 program.c_str(), status);
    showStart(err);
    return false;
  }
  sample.wall = seconds(end) - seconds(start);
  sample.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return true;
}

// The value at fraction q of the sorted values (nearest rank, q in [0, 1]).
double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  if (n == 0) return 0;
  // Median of an even count: the mean of the two middle values.
  if (q == 0.5 && n % 2 == 0) return (values[n / 2 - 1] + values[n / 2]) / 2;
  size_t index = static_cast<size_t>(q * static_cast<double>(n - 1) + 0.5);
  return values[std::min(index, n - 1)];
}

long parseCount(const char* text, const char* option) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0) {
    std::fprintf(stderr, "bench-pair-timer: %s needs a count, not '%s'\n", option, text);
    std::exit(2);
  }
  return value;
}

// One program of the rounds and what its runs took.
struct Timed {
  Timed(std::string path, std::string tag) : path(std::move(path)), tag(std::move(tag)) {}
  std::string path;
  std::string tag;  // a, b, c, ...: the names of its output files
  std::vector<double> wall, cpu, wallRatio, cpuRatio;  // ratios to program B
};

// The program's file name with its folder's, which tells two builds apart.
std::string shortName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t folder = slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
  return path.substr(folder == std::string::npos ? 0 : folder + 1);
}

void printTimes(const Timed& t) {
  auto ms = [](double s) { return s * 1e3; };
  std::printf("%c %-32s wall median %8.3f ms  (p10 %.3f, p90 %.3f)  cpu median %.3f ms\n",
              static_cast<char>(t.tag[0] - 'a' + 'A'), shortName(t.path).c_str(),
              ms(quantile(t.wall, 0.5)), ms(quantile(t.wall, 0.1)), ms(quantile(t.wall, 0.9)),
              ms(quantile(t.cpu, 0.5)));
}

void printRatios(const Timed& t) {
  const char name = static_cast<char>(t.tag[0] - 'a' + 'A');
  std::printf("ratio %c/B (wall): median %.3f  (p10 %.3f, p90 %.3f)\n", name,
              quantile(t.wallRatio, 0.5), quantile(t.wallRatio, 0.1), quantile(t.wallRatio, 0.9));
  if (!t.cpuRatio.empty()) {
    // rusage counts in coarse steps for runs this short; the wall ratio is the figure.
    std::printf("ratio %c/B (cpu):  median %.3f\n", name, quantile(t.cpuRatio, 0.5));
  }
}

}  // namespace

int main(int argc, char** argv) {
  long pairs = 200;
  long warmup = 10;
  std::string dir, a, b;
  std::vector<std::string> also;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "bench-pair-timer: %s needs a value\n", arg.c_str());
      return 2;
    }
    const char* value = argv[++i];
    if (arg == "--pairs")
      pairs = parseCount(value, "--pairs");
    else if (arg == "--warmup")
      warmup = parseCount(value, "--warmup");
    else if (arg == "--dir")
      dir = value;
    else if (arg == "--a")
      a = value;
    else if (arg == "--b")
      b = value;
    else if (arg == "--also")
      also.push_back(value);
    else {
      std::fprintf(stderr, "bench-pair-timer: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  if (dir.empty() || a.empty() || b.empty() || pairs < 1 || also.size() > kMaxAlso) {
    std::fprintf(stderr,
                 "usage: bench-pair-timer [--pairs N>=1] [--warmup N] --dir FOLDER --a PROGRAM --b "
                 "PROGRAM [--also PROGRAM]... (at most %zu)\n",
                 kMaxAlso);
    return 2;
  }
  std::vector<Timed> programs = {Timed(a, "a"), Timed(b, "b")};
  for (const std::string& path : also) {
    programs.emplace_back(path, std::string(1, static_cast<char>('a' + programs.size())));
  }
  for (const Timed& t : programs) {
    if (t.path[0] != '/') {
      std::fprintf(stderr, "bench-pair-timer: give the programs as absolute paths\n");
      return 2;
    }
  }
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "bench-pair-timer: cannot enter %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return 2;
  }

  std::vector<Sample> round(programs.size());
  for (long i = 0; i < warmup; ++i) {
    for (size_t p = 0; p < programs.size(); ++p) {
      if (!runOnce(programs[p].path, programs[p].tag, round[p])) return 1;
    }
  }
  for (long i = 0; i < pairs; ++i) {
    for (size_t p = 0; p < programs.size(); ++p) {
      if (!runOnce(programs[p].path, programs[p].tag, round[p])) return 1;
    }
    const Sample& base = round[1];
    for (size_t p = 0; p < programs.size(); ++p) {
      Timed& t = programs[p];
      t.wall.push_back(round[p].wall);
      t.cpu.push_back(round[p].cpu);
      t.wallRatio.push_back(round[p].wall / base.wall);
      if (base.cpu > 0) t.cpuRatio.push_back(round[p].cpu / base.cpu);
    }
  }

  std::printf("pairs: %ld (after %ld warm-up pairs)\n", pairs, warmup);
  for (const Timed& t : programs) printTimes(t);
  for (const Timed& t : programs) {
    if (t.tag != "b") printRatios(t);
  }
  return 0;
}
