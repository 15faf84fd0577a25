#pragma once

// Matches made at run time for the companion's tests: small catalogues and
// rosters that give the logs the reference matches do not (no panels, an
// early end, long skill lists, names the Shift_JIS tables disagree on).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include "battle/run_battle.h"
#include "test_support.h"

namespace companion_support {

// A UTF-8 catalogue: 火 deals 30 damage at speed 10; 水, named 噂 like the
// rumour mark, cures 1. The name of 火 holds ～ U+FF5E, ∥ U+2225 and ￢
// U+FFE2.
inline constexpr const char* kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<skills>
  <skill><shortname>火</shortname><name>波～線∥平行￢否定</name><speed>10</speed><damage>30</damage></skill>
  <skill><shortname>水</shortname><name>噂</name><speed>5</speed><cure>1</cure></skill>
</skills>
)";

inline constexpr const char* kFireSkillName = "波～線∥平行￢否定";

// The Shift_JIS shortnames of the catalogue's two skills.
inline constexpr const char* kFireShortname = "\x89\xCE";
inline constexpr const char* kWaterShortname = "\x90\x85";

// Plays one match of kCatalogue between Alpha and Beta (100 hp, one move
// each) with the given sense and skill strings; returns the log's path.
inline std::string playMatch(const test_support::TempDir& folder, int sense,
                             const std::string& alphaSkills, const std::string& betaSkills) {
  test_support::writeFile(folder.file("Skills.xml"), kCatalogue);
  const std::string s = std::to_string(sense);
  test_support::writeFile(
      folder.file("chara.txt"),
      "2\n100 1 " + s + " " + alphaSkills + " Alpha\n100 1 " + s + " " + betaSkills + " Beta\n");
  if (runBattle(1, folder.path().string()) != 0) return std::string();
  return folder.file("resultia.txt");
}

// battle-lab as users run it: exit status, standard output and error.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string capture(const std::string& command, int& status) {
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  if (pipe == nullptr) return out;
  char chunk[1 << 16];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// Runs battle-lab with arguments (shell words) in folder (empty: here).
inline ProgramRun runLab(const std::string& arguments, const std::string& folder = std::string()) {
  test_support::TempDir scratch;
  ProgramRun run;
  const std::string cd = folder.empty() ? std::string() : "cd '" + folder + "' && ";
  run.out =
      capture(cd + "'" + BATTLE_LAB_PROGRAM + "' " + arguments + " 2>'" + scratch.file("err") + "'",
              run.status);
  run.err = test_support::readFile(scratch.file("err"));
  return run;
}

// Whether this build keeps shadow memory that a bound on the address space
// would break (the sanitizers map terabytes at start).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kAddressSpaceIsShadowed = true;
#else
inline constexpr bool kAddressSpaceIsShadowed = false;
#endif

// Runs work in a child process whose address space has room for only a few
// more thread stacks, and says how the child ended: "refused" when work
// threw std::system_error (a thread could not start), "returned" when it
// ended normally, "threw" for any other exception, "signal N" when a
// signal ended it (std::terminate's abort among them).
inline std::string whenThreadsCannotStart(const std::function<void()>& work) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    unsigned long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = 64ul << 20;  // eight stacks of 8 MiB
    const rlimit limit{pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(9);
    int code = 0;
    try {
      work();
      code = 1;
    } catch (const std::system_error&) {
      code = 0;
    } catch (...) {
      code = 2;
    }
    _exit(code);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return "no child";
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  switch (WEXITSTATUS(status)) {
    case 0:
      return "refused";
    case 1:
      return "returned";
    case 2:
      return "threw";
    default:
      return "exit " + std::to_string(WEXITSTATUS(status));
  }
}

}  // namespace companion_support
