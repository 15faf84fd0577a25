#include "combatants/log_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool writeText(LogFile& file, const std::string& text) {
  return file.write(text.data(), text.size());
}

// Until the log is put in place the earlier one stands and the new one is a
// temporary file beside it; whether the unfinished log is then dropped on
// purpose or by unwinding, the earlier one stays and the temporary file
// goes.
enum class Ending { Commit, Discard, Destruction };

TEST(LogFile, TheDestinationChangesOnlyWhenTheLogIsPutInPlace) {
  for (const Ending ending : {Ending::Commit, Ending::Discard, Ending::Destruction}) {
    SCOPED_TRACE(static_cast<int>(ending));
    TempDir folder;
    const std::string path = folder.file("resultia.txt");
    writeFile(path, "earlier\r\n");
    {
      LogFile file;
      ASSERT_TRUE(file.create(path));
      ASSERT_TRUE(writeText(file, "new log\r\n"));
      EXPECT_EQ(readFile(path), "earlier\r\n");
      EXPECT_EQ(namesIn(folder.path()).size(), 2u) << "the temporary file sits beside the log";
      if (ending == Ending::Commit) {
        EXPECT_TRUE(file.commit());
      }
      if (ending == Ending::Discard) file.discard();
      if (ending != Ending::Destruction) {
        EXPECT_FALSE(file.isOpen());
      }
    }
    EXPECT_EQ(readFile(path), ending == Ending::Commit ? "new log\r\n" : "earlier\r\n");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"resultia.txt"});
  }
}

TEST(LogFile, TwoLogsOpenAtOnceUseTwoTemporaryFiles) {
  TempDir folder;
  const std::string path = folder.file("resultia.txt");
  LogFile first;
  LogFile second;
  ASSERT_TRUE(first.create(path));
  ASSERT_TRUE(second.create(path));
  ASSERT_TRUE(writeText(first, "first"));
  ASSERT_TRUE(writeText(second, "second"));
  EXPECT_EQ(namesIn(folder.path()).size(), 2u);
  ASSERT_TRUE(first.commit());
  ASSERT_TRUE(second.commit());
  EXPECT_EQ(readFile(path), "second");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"resultia.txt"});
}

// Where the links point, relative to the folder of the first link.
struct LinkCase {
  const char* label;
  std::vector<std::pair<std::string, std::string>> links;  // link name, what it points at
  std::string target;                                      // the file that gets the log
  bool targetExists;
};

const LinkCase kLinkCases[] = {
    {"beside the link", {{"resultia.txt", "real.txt"}}, "real.txt", true},
    {"in another folder", {{"resultia.txt", "logs/real.txt"}}, "logs/real.txt", true},
    {"by an absolute path", {{"resultia.txt", "@/logs/real.txt"}}, "logs/real.txt", true},
    {"through a chain",
     {{"resultia.txt", "logs/step"}, {"logs/step", "../real.txt"}},
     "real.txt",
     true},
    {"at a file not there yet", {{"resultia.txt", "logs/new.txt"}}, "logs/new.txt", false},
};

TEST(LogFile, ALinkKeepsWorkingAndItsTargetIsReplaced) {
  for (const LinkCase& c : kLinkCases) {
    SCOPED_TRACE(c.label);
    TempDir folder;
    fs::create_directory(folder.path() / "logs");
    for (const auto& [name, pointsAt] : c.links) {
      const std::string where =
          pointsAt[0] == '@' ? folder.path().string() + pointsAt.substr(1) : pointsAt;
      fs::create_symlink(where, folder.path() / name);
    }
    if (c.targetExists) writeFile(folder.file(c.target), "earlier");

    LogFile file;
    ASSERT_TRUE(file.create(folder.file("resultia.txt")));
    ASSERT_TRUE(writeText(file, "new log"));
    ASSERT_TRUE(file.commit());

    for (const auto& [name, pointsAt] : c.links) {
      EXPECT_TRUE(fs::is_symlink(folder.path() / name)) << name;
    }
    EXPECT_EQ(readFile(folder.file("resultia.txt")), "new log");
    EXPECT_EQ(readFile(folder.file(c.target)), "new log");
    // The log is the one file there: no temporary file is left beside
    // either the link or its target.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
      if (fs::is_regular_file(entry.symlink_status())) {
        files.push_back(fs::relative(entry.path(), folder.path()).string());
      }
    }
    EXPECT_EQ(files, std::vector<std::string>{c.target});
  }
}

TEST(LogFile, ALoopOfLinksIsRefused) {
  TempDir folder;
  fs::create_symlink("b", folder.path() / "resultia.txt");
  fs::create_symlink("resultia.txt", folder.path() / "b");
  LogFile file;
  EXPECT_FALSE(file.create(folder.file("resultia.txt")));
  EXPECT_EQ(errno, ELOOP);
}

// A user other than the one running the tests (nobody).
constexpr uid_t kOtherUser = 65534;

// Who owns a link or a folder.
enum class Owner { Self, Other };

// A link in a folder that others may write to is followed only where the
// kernel would follow it in a shared folder: the link is the process's
// user's, or the folder is not both sticky and writable by all, or the
// folder's owner owns the link. The chain goes resultia.txt (in a folder
// of its own) -> real.txt beside it, or through a second link there first.
struct SharedLinkCase {
  const char* label;
  mode_t folderMode;
  Owner folderOwner;
  Owner linkOwner;
  Owner secondLinkOwner;  // of a link resultia.txt points at first
  bool chain;
  bool followed;
};

const SharedLinkCase kSharedLinkCases[] = {
    {"the user's own link, sticky folder", 01777, Owner::Self, Owner::Self, Owner::Self, false,
     true},
    {"another's link, sticky folder", 01777, Owner::Self, Owner::Other, Owner::Self, false, false},
    {"another's link, folder not sticky", 0777, Owner::Self, Owner::Other, Owner::Self, false,
     true},
    {"another's link, sticky folder not open to all", 01775, Owner::Self, Owner::Other, Owner::Self,
     false, true},
    {"the folder owner's link, sticky folder", 01777, Owner::Other, Owner::Other, Owner::Self,
     false, true},
    {"another's link second in a chain", 01777, Owner::Self, Owner::Self, Owner::Other, true,
     false},
    {"the user's own links in a chain", 01777, Owner::Self, Owner::Self, Owner::Self, true, true},
};

bool needsAnotherUser(const SharedLinkCase& c) {
  return c.folderOwner == Owner::Other || c.linkOwner == Owner::Other ||
         (c.chain && c.secondLinkOwner == Owner::Other);
}

TEST(LogFile, ALinkInASharedFolderIsFollowedOnlyWhereTheKernelWould) {
  const bool root = geteuid() == 0;
  for (const SharedLinkCase& c : kSharedLinkCases) {
    SCOPED_TRACE(c.label);
    if (needsAnotherUser(c) && !root) {
      std::cout << "skipped (only root can give a file to another user): " << c.label << "\n";
      continue;
    }
    TempDir top;
    const fs::path shared = top.path() / "shared";
    fs::create_directory(shared);
    const std::string real = (shared / "real.txt").string();
    const std::string log = (shared / "resultia.txt").string();
    const std::string second = (shared / "step").string();
    writeFile(real, "earlier");
    const auto give = [](const std::string& path, Owner owner) {
      if (owner == Owner::Other) {
        ASSERT_EQ(lchown(path.c_str(), kOtherUser, kOtherUser), 0);
      }
    };
    if (c.chain) {
      fs::create_symlink("real.txt", second);
      give(second, c.secondLinkOwner);
      fs::create_symlink("step", log);
    } else {
      fs::create_symlink("real.txt", log);
    }
    give(log, c.linkOwner);
    give(shared.string(), c.folderOwner);
    ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);

    LogFile file;
    if (c.followed) {
      ASSERT_TRUE(file.create(log)) << std::strerror(errno);
      ASSERT_TRUE(writeText(file, "new log"));
      ASSERT_TRUE(file.commit());
      EXPECT_EQ(readFile(real), "new log");
    } else {
      EXPECT_FALSE(file.create(log));
      EXPECT_EQ(errno, EACCES);
      EXPECT_FALSE(file.isOpen());
      EXPECT_EQ(readFile(real), "earlier");
    }
    EXPECT_TRUE(fs::is_symlink(log));
    EXPECT_EQ(namesIn(shared).size(), c.chain ? 3u : 2u) << "no temporary file is left";
  }
}

// While a log is open, a signal at its default action gets the handler
// that removes the temporary file; one the process ignores stays ignored
// and one it handles keeps its handler. When the log is put in place every
// action is again what it was.
enum class Prior { Default, Ignored, Handled };

extern "C" void handlerOfOurOwn(int) {}

struct ActionCase {
  int signal;
  Prior prior;
};

TEST(LogFile, OnlySignalsAtTheirDefaultActionAreTaken) {
  const ActionCase cases[] = {
      {SIGUSR1, Prior::Default}, {SIGUSR1, Prior::Ignored},      {SIGUSR1, Prior::Handled},
      {SIGPROF, Prior::Handled}, {SIGRTMIN + 3, Prior::Default}, {SIGRTMAX, Prior::Ignored},
      {SIGQUIT, Prior::Default}, {SIGSEGV, Prior::Handled},
  };
  for (const ActionCase& c : cases) {
    const char* const priorNames[] = {"at its default", "ignored", "handled"};
    SCOPED_TRACE(std::string(strsignal(c.signal)) + ", " + priorNames[static_cast<int>(c.prior)]);
    struct sigaction saved {};
    ASSERT_EQ(sigaction(c.signal, nullptr, &saved), 0);
    struct sigaction prior {};
    prior.sa_handler = c.prior == Prior::Default   ? SIG_DFL
                       : c.prior == Prior::Ignored ? SIG_IGN
                                                   : handlerOfOurOwn;
    ASSERT_EQ(sigaction(c.signal, &prior, nullptr), 0);

    TempDir folder;
    LogFile file;
    ASSERT_TRUE(file.create(folder.file("resultia.txt")));
    struct sigaction during {};
    sigaction(c.signal, nullptr, &during);
    if (c.prior == Prior::Default) {
      EXPECT_NE(during.sa_handler, SIG_DFL);
      EXPECT_NE(during.sa_handler, SIG_IGN);
    } else {
      EXPECT_EQ(during.sa_handler, prior.sa_handler);
    }
    ASSERT_TRUE(file.commit());
    struct sigaction after {};
    sigaction(c.signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, prior.sa_handler);
    sigaction(c.signal, &saved, nullptr);
  }
}

// A fault while a log is open: the page that cannot be touched, the part
// of a mapped file past its end, a call to abort. The temporary file goes
// and the process still ends by the fault's signal (the handler does not
// catch the fault again and again when the instruction is run anew).
enum class Fault { Segmentation, Bus, Abort };

void commitFault(Fault fault, const std::string& folder) {
  const long page = sysconf(_SC_PAGESIZE);
  switch (fault) {
    case Fault::Segmentation: {
      void* closed = mmap(nullptr, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (closed == MAP_FAILED) break;
      *static_cast<volatile char*>(closed) = 1;
      break;
    }
    case Fault::Bus: {
      const int empty = open((folder + "/empty").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
      unlink((folder + "/empty").c_str());
      void* past = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_SHARED, empty, 0);
      if (past == MAP_FAILED) break;
      *static_cast<volatile char*>(past) = 1;
      break;
    }
    case Fault::Abort:
      std::abort();
  }
}

// A handler that took the fault again every time the instruction ran anew
// would spin for ever; the limit on processor time ends such a child by
// another signal, and the test says so.
constexpr rlim_t kFaultCpuSeconds = 20;

TEST(LogFile, AFaultRemovesTheTemporaryFileAndEndsTheProcess) {
  const std::pair<Fault, int> cases[] = {
      {Fault::Segmentation, SIGSEGV}, {Fault::Bus, SIGBUS}, {Fault::Abort, SIGABRT}};
  for (const auto& [fault, signal] : cases) {
    SCOPED_TRACE(strsignal(signal));
    TempDir folder;
    const std::string path = folder.file("resultia.txt");
    writeFile(path, "earlier");
    const pid_t pid = fork();
    if (pid == 0) {
      // A sanitizer's own handler for the fault is put aside: the process
      // is one with the signal at its default action.
      std::signal(signal, SIG_DFL);
      const rlimit none{};
      setrlimit(RLIMIT_CORE, &none);
      const rlimit spin{kFaultCpuSeconds, kFaultCpuSeconds};
      setrlimit(RLIMIT_CPU, &spin);
      LogFile file;
      if (!file.create(path) || !writeText(file, "unfinished")) _exit(2);
      commitFault(fault, folder.path().string());
      _exit(3);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(readFile(path), "earlier");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"resultia.txt"});
  }
}

// An existing log keeps its permission bits; a new one gets what the
// process's umask lets through, as a file created by fopen would.
struct ModeCase {
  const char* label;
  bool exists;
  mode_t existingMode;
  mode_t umaskBits;
  mode_t expected;
};

const ModeCase kModeCases[] = {
    {"existing, private", true, 0600, 022, 0600},
    {"existing, group-readable", true, 0640, 077, 0640},
    {"existing, open to all", true, 0666, 022, 0666},
    {"new, usual umask", false, 0, 022, 0644},
    {"new, strict umask", false, 0, 077, 0600},
    {"new, no umask", false, 0, 0, 0666},
};

TEST(LogFile, PermissionBitsAreThoseTheLogWouldHaveHad) {
  for (const ModeCase& c : kModeCases) {
    SCOPED_TRACE(c.label);
    TempDir folder;
    const std::string path = folder.file("resultia.txt");
    if (c.exists) {
      writeFile(path, "earlier");
      ASSERT_EQ(chmod(path.c_str(), c.existingMode), 0);
    }
    const mode_t saved = umask(c.umaskBits);
    LogFile file;
    const bool created = file.create(path);
    umask(saved);
    ASSERT_TRUE(created);
    ASSERT_TRUE(file.commit());
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.expected) << std::oct << (status.st_mode & 07777);
  }
}

// What cannot be created is reported by errno, as fopen reports it, and
// leaves nothing behind.
TEST(LogFile, ALogThatCannotBeCreatedLeavesNothing) {
  TempDir folder;
  fs::create_directory(folder.path() / "resultia.txt");
  LogFile file;
  EXPECT_FALSE(file.create(folder.file("resultia.txt")));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(file.create(folder.file("missing/resultia.txt")));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"resultia.txt"});
}

TEST(LogFile, AReadOnlyFolderOrLogIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere; run as another user to check";
  TempDir folder;
  const std::string readOnlyLog = folder.file("resultia.txt");
  writeFile(readOnlyLog, "earlier");
  ASSERT_EQ(chmod(readOnlyLog.c_str(), 0444), 0);
  LogFile file;
  EXPECT_FALSE(file.create(readOnlyLog));
  EXPECT_EQ(errno, EACCES);

  fs::create_directory(folder.path() / "closed");
  ASSERT_EQ(chmod(folder.file("closed").c_str(), 0555), 0);
  EXPECT_FALSE(file.create(folder.file("closed/resultia.txt")));
  EXPECT_EQ(errno, EACCES);
  chmod(folder.file("closed").c_str(), 0755);
  EXPECT_EQ(readFile(readOnlyLog), "earlier");
}

// A device is written in place: /dev/null stays the device it is.
TEST(LogFile, ADeviceIsWrittenInPlace) {
  LogFile file;
  ASSERT_TRUE(file.create("/dev/null"));
  EXPECT_TRUE(writeText(file, "gone"));
  EXPECT_TRUE(file.commit());
  struct stat status;
  ASSERT_EQ(stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

}  // namespace
