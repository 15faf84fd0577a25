#include "combatants/log_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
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
