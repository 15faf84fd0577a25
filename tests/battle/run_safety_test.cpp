// The real program under the things that go wrong around a run: writes that
// fail, signals, two runs at once, closed standard descriptors, a match that
// would write for ever. In each, an earlier resultia.txt is either replaced
// by one whole log or left byte for byte as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "battle/match.h"
#include "catalogue/japanese_text.h"
#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

namespace fs = std::filesystem;

// A maintained skill that acquires itself on characters without panels:
// every turn runs to the bound of selection cycles, with one notice on
// standard error, and the log is the same on every run.
constexpr const char* kRunawayCatalogue =
    "<s><skill><shortname>ab</shortname><name>n</name><keep>1</keep><speed>0</speed>"
    "<getskill>ab</getskill></skill></s>";
constexpr const char* kRunawayRoster = "2\n40 1 0 ab one\n40 1 0 ab two\n";
constexpr const char* kRunawayNotice = "turn 1: stopped after 1000 selection cycles\n";

// One skill that converts 49 panels at every use, used a thousand times a
// turn by both sides: over 100,000 lines a turn, until the bound on the
// log's lines ends the match in turn 3 with a log of about 5 MB.
std::string linesCatalogue() {
  std::string alchemy;
  for (int i = 0; i < 49; ++i) alchemy += "火";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s><skill><shortname>ab</shortname>"
         "<name>n</name><maxuse>1000</maxuse><speed>0</speed><alchemy>" +
         alchemy + "</alchemy></skill></s>";
}
constexpr const char* kLinesRoster = "2\n100 2000 1 ab one\n100 2000 1 ab two\n";

const std::string kEarlierLog = "an earlier log\r\n" + std::string(64, '\xFF') + "\r\n";

// The folders a run plays in: the inputs, an earlier log, and the files
// that take its standard output and error.
struct RunFolder {
  explicit RunFolder(const std::string& catalogue, const std::string& roster) {
    writeFile(folder.file("Skills.xml"), catalogue);
    writeFile(folder.file("chara.txt"), roster);
    writeFile(log(), kEarlierLog);
  }
  std::string log() const { return folder.file("resultia.txt"); }
  std::string err() const { return readFile(folder.file("stderr.txt")); }
  // Names in the folder beyond the inputs, the log and the output files.
  std::vector<std::string> strayFiles() const {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename();
      if (name != "Skills.xml" && name != "chara.txt" && name != "resultia.txt" &&
          name != "stdout.txt" && name != "stderr.txt") {
        stray.push_back(name);
      }
    }
    return stray;
  }

  TempDir folder;
};

// Starts the program in folder with standard output and error on files
// there; inChild runs in the new process just before the program starts.
pid_t startProgram(
    const RunFolder& run, const std::function<void()>& inChild = [] {}) {
  const std::string folder = run.folder.path().string();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(folder.c_str()) != 0) _exit(127);
  const int in = open("/dev/null", O_RDONLY);
  const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) _exit(127);
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  close(in);
  close(out);
  close(err);
  inChild();
  execl(BATTLE_PROGRAM, BATTLE_PROGRAM, static_cast<char*>(nullptr));
  _exit(127);
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return status;
}

// The text of a Japanese entry up to its first conversion or line end.
std::string fixedPart(const char* text) { return std::string(text, std::strcspn(text, "%\n")); }

// One whole log: no zero bytes, one end line, and after it the two closing
// status blocks, the last ended by its empty line.
bool logIsWhole(const std::string& log) {
  const std::string endLine = fixedPart(jp::kEndLine.sjis) + "\r\n\r\n";
  const size_t end = log.find(endLine);
  if (log.find('\0') != std::string::npos || end == std::string::npos) return false;
  if (log.find(endLine, end + 1) != std::string::npos) return false;
  const std::string name = fixedPart(jp::kStatusName.sjis);
  int blocks = 0;
  for (size_t at = log.find(name, end); at != std::string::npos; at = log.find(name, at + 1)) {
    ++blocks;
  }
  return blocks == 2 && log.size() >= 4 && log.compare(log.size() - 4, 4, "\r\n\r\n") == 0;
}

// The log of the runaway match, from a run left alone.
std::string runawayLog(const std::string& roster = kRunawayRoster) {
  RunFolder run(kRunawayCatalogue, roster);
  const int status = waitFor(startProgram(run));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(run.err(), kRunawayNotice);
  return readFile(run.log());
}

TEST(RunSafety, TheRunawayMatchWritesTheSameLogEveryTime) {
  const std::string first = runawayLog();
  EXPECT_TRUE(logIsWhole(first));
  EXPECT_EQ(runawayLog(), first);
}

// A file size limit makes the log's writes fail as a full disk would.
// With the limit's signal ignored the program sees the failure, stops the
// match and says so; with the signal's default action it ends by it. Either
// way the earlier log stays and no temporary file is left.
TEST(RunSafety, AFailedWriteLeavesTheEarlierLog) {
  const std::string flood = std::string(EXAMPLES_DIR) + "/../bench/fixtures/flood";
  for (const bool ignoreSignal : {true, false}) {
    SCOPED_TRACE(ignoreSignal ? "SIGXFSZ ignored" : "SIGXFSZ by default");
    RunFolder run(readFile(flood + "/Skills.xml"), readFile(flood + "/chara.txt"));
    const int status = waitFor(startProgram(run, [ignoreSignal] {
      if (ignoreSignal) signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 16 * 1024;
      setrlimit(RLIMIT_FSIZE, &limit);
    }));
    if (ignoreSignal) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1);
      const std::string err = run.err();
      const std::string message = "resultia.txt: writing failed; the log is incomplete\n";
      ASSERT_GE(err.size(), message.size());
      EXPECT_EQ(err.substr(err.size() - message.size()), message);
      // The match stopped at the failure: this one would otherwise reach
      // the bound of cycles in each of its 50 turns.
      EXPECT_EQ(err.find("turn 2:"), std::string::npos) << err;
    } else {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    }
    EXPECT_EQ(readFile(run.log()), kEarlierLog);
    EXPECT_EQ(run.strayFiles(), std::vector<std::string>{});
  }
}

// How long the signal tests wait for the program to start its log, at most.
constexpr int kStartWaits = 60000;
constexpr useconds_t kStartWaitMicroseconds = 1000;

// The signals whose default action ends a process, written out apart from
// the program's own list: all of them but SIGKILL, the real-time ones
// included (their range is known only at run time).
std::vector<int> endingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                              SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                              SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                              SIGPROF, SIGPOLL, SIGPWR,    SIGSYS};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

std::string signalName(int signal) {
  if (signal >= SIGRTMIN && signal <= SIGRTMAX)
    return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
  const char* name = sigabbrev_np(signal);
  return name == nullptr ? std::to_string(signal) : std::string("SIG") + name;
}

// A run of the runaway match held in the middle: standard error is a pipe
// that is full and that nobody reads, so its first notice cannot be
// written. The run is held once its temporary log exists; reading the pipe
// lets it go on, closing it ends it by SIGPIPE.
class HeldRun {
 public:
  // inChild runs in the new process before the program starts.
  explicit HeldRun(const std::function<void()>& inChild) : run(kRunawayCatalogue, kRunawayRoster) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    readEnd_ = pipeEnds[0];
    fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    const std::string filler(4096, 'x');
    while (write(pipeEnds[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(pipeEnds[1], F_SETFL, 0);
    const int errEnd = pipeEnds[1];
    pid = startProgram(run, [errEnd, &inChild] {
      dup2(errEnd, STDERR_FILENO);
      inChild();
    });
    close(pipeEnds[1]);

    // A program that wrote in place would have emptied the earlier log by
    // then; the run cannot end before it writes its notice. A run that
    // never gets there is given up.
    for (int wait = 0; wait < kStartWaits && !held; ++wait) {
      held = !run.strayFiles().empty() || readFile(run.log()) != kEarlierLog;
      if (!held) usleep(kStartWaitMicroseconds);
    }
  }
  ~HeldRun() { closeStandardError(); }
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  void closeStandardError() {
    if (readEnd_ >= 0) close(readEnd_);
    readEnd_ = -1;
  }
  // Reads standard error until the program closes it, as it does at its end.
  void drainStandardError() {
    char buffer[4096];
    while (read(readEnd_, buffer, sizeof buffer) > 0) {
    }
  }

  RunFolder run;
  pid_t pid = -1;
  bool held = false;

 private:
  int readEnd_ = -1;
};

// No core files from the signals whose default action writes one; a build
// with AddressSanitizer leaves the faults' signals at their default action,
// as the program has them in any other build.
void noCoresNorSanitizerHandlers() {
  const rlimit none{};
  setrlimit(RLIMIT_CORE, &none);
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string faults = "handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
  setenv("ASAN_OPTIONS",
         options == nullptr ? faults.c_str() : (std::string(options) + ":" + faults).c_str(), 1);
}

// Whatever signal ends a run, the earlier log stays, no temporary file is
// left, and the run ends by that signal as it would without a handler.
// SIGPIPE comes from closing standard error, the others from kill.
TEST(RunSafety, ASignalInTheMiddleOfAMatchLeavesTheEarlierLog) {
  for (const int signal : endingSignals()) {
    SCOPED_TRACE(signalName(signal));
    HeldRun held(noCoresNorSanitizerHandlers);
    ASSERT_GT(held.pid, 0);
    EXPECT_TRUE(held.held);
    if (signal == SIGPIPE) {
      held.closeStandardError();
    } else {
      kill(held.pid, signal);
    }
    const int status = waitFor(held.pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(readFile(held.run.log()), kEarlierLog);
    EXPECT_EQ(held.run.strayFiles(), std::vector<std::string>{});
  }
}

// A signal the program was started to ignore (nohup) stays ignored: the
// run goes on and puts down its whole log.
TEST(RunSafety, AnIgnoredSignalLetsTheRunFinish) {
  const std::string clean = runawayLog();
  for (const int signal : {SIGHUP, SIGQUIT, SIGUSR1, SIGTERM, SIGRTMIN + 1}) {
    SCOPED_TRACE(signalName(signal));
    HeldRun held([signal] { std::signal(signal, SIG_IGN); });
    ASSERT_GT(held.pid, 0);
    EXPECT_TRUE(held.held);
    kill(held.pid, signal);
    held.drainStandardError();
    const int status = waitFor(held.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readFile(held.run.log()), clean);
    EXPECT_EQ(held.run.strayFiles(), std::vector<std::string>{});
  }
}

// Two runs at once onto one log: two folders whose resultia.txt links to
// one file, with rosters that make logs of different lengths. Each run
// writes its own temporary file beside the target, and the log left is one
// of the two whole logs, never a mixture; the links keep working.
TEST(RunSafety, TwoRunsAtOnceLeaveOneWholeLog) {
  const std::string longNames =
      "2\n40 1 0 ab " + std::string(90, 'a') + "\n40 1 0 ab " + std::string(90, 'b') + "\n";
  const std::string shortLog = runawayLog(kRunawayRoster);
  const std::string longLog = runawayLog(longNames);
  ASSERT_NE(shortLog.size(), longLog.size());

  TempDir shared;
  const std::string log = shared.file("resultia.txt");
  RunFolder first(kRunawayCatalogue, kRunawayRoster);
  RunFolder second(kRunawayCatalogue, longNames);
  for (const RunFolder* run : {&first, &second}) {
    fs::remove(run->log());
    fs::create_symlink(log, run->log());
  }
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    writeFile(log, kEarlierLog);
    const pid_t one = startProgram(first);
    const pid_t other = startProgram(second);
    const int oneStatus = waitFor(one);
    const int otherStatus = waitFor(other);
    EXPECT_TRUE(WIFEXITED(oneStatus) && WEXITSTATUS(oneStatus) == 0);
    EXPECT_TRUE(WIFEXITED(otherStatus) && WEXITSTATUS(otherStatus) == 0);
    const std::string left = readFile(log);
    ASSERT_TRUE(left == shortLog || left == longLog) << left.size() << " bytes";
    EXPECT_TRUE(fs::is_symlink(first.log()) && fs::is_symlink(second.log()));
    EXPECT_EQ(std::distance(fs::directory_iterator(shared.path()), fs::directory_iterator()), 1);
  }
}

// A user other than the one running the tests (nobody), for a link that
// belongs to someone else.
constexpr uid_t kOtherUser = 65534;

// In a sticky folder open to all (as /tmp is), a resultia.txt that is a
// link belonging to another user is not followed: the run stops before the
// match as for any log that cannot be created, and the file the link
// points at stays as it was.
TEST(RunSafety, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  RunFolder run(kRunawayCatalogue, kRunawayRoster);
  TempDir elsewhere;
  const std::string target = elsewhere.file("kept.txt");
  writeFile(target, kEarlierLog);
  fs::remove(run.log());
  fs::create_symlink(target, run.log());
  ASSERT_EQ(lchown(run.log().c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(run.folder.path().c_str(), 01777), 0);

  const int status = waitFor(startProgram(run));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(run.err(), "resultia.txt: cannot be created: Permission denied\n");
  EXPECT_EQ(readFile(run.folder.file("stdout.txt")), "");
  EXPECT_TRUE(readFile(target) == kEarlierLog) << "the linked file was written";
  EXPECT_TRUE(fs::is_symlink(run.log()));
  EXPECT_EQ(run.strayFiles(), std::vector<std::string>{});
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 1);
}

// With a standard descriptor closed, the log must not take its number:
// the notice meant for standard error would land in it.
TEST(RunSafety, ClosedStandardDescriptorsLeaveTheLogClean) {
  const std::string clean = runawayLog();
  for (const char* closing : {"2>&-", ">&- 2>stderr.txt", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(closing);
    RunFolder run(kRunawayCatalogue, kRunawayRoster);
    const std::string command =
        "cd '" + run.folder.path().string() + "' && '" BATTLE_PROGRAM "' " + closing;
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(run.log()), clean);
  }
}

TEST(RunSafety, AMatchThatReachesTheBoundOfLinesEndsAsAtItsEnd) {
  RunFolder run(linesCatalogue(), kLinesRoster);
  const int status = waitFor(startProgram(run));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(run.err(),
            "turn 1: stopped after 1000 selection cycles\n"
            "turn 2: stopped after 1000 selection cycles\n"
            "turn 3: match stopped after " +
                std::to_string(kMaxLogLines) + " log lines\n");
  const std::string log = readFile(run.log());
  EXPECT_TRUE(logIsWhole(log));
  size_t lines = 0;
  for (const char byte : log) lines += byte == '\n';
  // The bound is checked after each selection cycle, so one cycle's lines
  // and the closing blocks may pass it.
  EXPECT_GE(lines, static_cast<size_t>(kMaxLogLines));
  EXPECT_LT(lines, static_cast<size_t>(kMaxLogLines) + 200);
  // The match ends there: the log holds no fourth turn.
  char fourthTurn[64];
  std::snprintf(fourthTurn, sizeof fourthTurn, jp::kTurnHeader.sjis, 4);
  fourthTurn[std::strlen(fourthTurn) - 1] = '\r';  // the line end as the log writes it
  EXPECT_NE(log.find(fixedPart(jp::kTurnHeader.sjis) + "3"), std::string::npos);
  EXPECT_EQ(log.find(fourthTurn), std::string::npos);
}

}  // namespace
