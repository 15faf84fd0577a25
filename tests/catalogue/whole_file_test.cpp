// Input files are read whole up to a bound, whatever the file says its size
// is: a device or a FIFO that never ends is cut off just past the bound.
#include "catalogue/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "test_support.h"

namespace {

using test_support::TempDir;
using test_support::writeFile;

TEST(WholeFile, ReadsUpToTheLimitAndRefusesOneByteMore) {
  TempDir folder;
  constexpr size_t kLimit = 10;
  writeFile(folder.file("at"), std::string(kLimit, 'a'));
  writeFile(folder.file("over"), std::string(kLimit + 1, 'o'));
  std::string bytes;
  EXPECT_EQ(readWholeFile(folder.file("at"), kLimit, bytes).status, FileReadStatus::Read);
  EXPECT_EQ(bytes, std::string(kLimit, 'a'));
  EXPECT_EQ(readWholeFile(folder.file("over"), kLimit, bytes).status, FileReadStatus::TooLarge);
  EXPECT_TRUE(bytes.empty());
  // More than one block of reading, and an empty file.
  writeFile(folder.file("big"), std::string(200000, 'b'));
  EXPECT_EQ(readWholeFile(folder.file("big"), kMaxInputFileBytes, bytes).status,
            FileReadStatus::Read);
  EXPECT_EQ(bytes.size(), 200000u);
  writeFile(folder.file("empty"), "");
  EXPECT_EQ(readWholeFile(folder.file("empty"), kLimit, bytes).status, FileReadStatus::Read);
  EXPECT_TRUE(bytes.empty());
}

TEST(WholeFile, SaysWhyAFileCannotBeRead) {
  TempDir folder;
  std::string bytes = "stale";
  const FileReadResult missing = readWholeFile(folder.file("missing"), 10, bytes);
  EXPECT_EQ(missing.status, FileReadStatus::CannotOpen);
  EXPECT_EQ(missing.errorNumber, ENOENT);
  EXPECT_TRUE(bytes.empty());
  const FileReadResult directory = readWholeFile(folder.path().string(), 10, bytes);
  EXPECT_EQ(directory.status, FileReadStatus::CannotRead);
  EXPECT_EQ(directory.errorNumber, EISDIR);
}

TEST(WholeFile, DoesNotTrustTheStatedSize) {
  std::string bytes;
  // /proc files state a size of 0 and hold more.
  EXPECT_EQ(readWholeFile("/proc/self/status", kMaxInputFileBytes, bytes).status,
            FileReadStatus::Read);
  EXPECT_NE(bytes.find("Name:"), std::string::npos);
  // A device without end, and a sparse file far beyond the bound.
  EXPECT_EQ(readWholeFile("/dev/zero", kMaxInputFileBytes, bytes).status, FileReadStatus::TooLarge);
  TempDir folder;
  const std::string sparse = folder.file("sparse");
  writeFile(sparse, "");
  ASSERT_EQ(truncate(sparse.c_str(), off_t{1} << 32), 0);
  EXPECT_EQ(readWholeFile(sparse, kMaxInputFileBytes, bytes).status, FileReadStatus::TooLarge);
}

TEST(WholeFile, CutsOffAFifoThatGoesOn) {
  TempDir folder;
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Holds the FIFO open, so that the writer below can open its end before
  // the reader does; closed once the reader is done, which ends the writer.
  const int keeper = open(fifo.c_str(), O_RDWR);
  ASSERT_GE(keeper, 0);
  std::thread writer([&fifo] {
    // The reader closes its end early: the write fails with EPIPE instead
    // of raising SIGPIPE, which stays blocked in this thread.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    const int fd = open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    const std::string block(65536, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
  });
  std::string bytes;
  const FileReadStatus status = readWholeFile(fifo, kMaxInputFileBytes, bytes).status;
  close(keeper);
  writer.join();
  EXPECT_EQ(status, FileReadStatus::TooLarge);
}

TEST(WholeFile, DoesNotWaitForAFifoNobodyWrites) {
  TempDir folder;
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string bytes = "left over";
  EXPECT_EQ(readWholeFile(fifo, kMaxInputFileBytes, bytes).status, FileReadStatus::Read);
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
