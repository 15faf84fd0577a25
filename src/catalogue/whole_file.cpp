#include "catalogue/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace {

// Bytes asked of the system at a time.
constexpr size_t kReadBlockBytes = 64 * 1024;
// Bytes asked after a read that gave less than asked: the end is likely
// there, and the room for a read is zero-filled first.
constexpr size_t kProbeBytes = 512;

}  // namespace

FileReadResult readWholeFile(const std::string& path, size_t limit, std::string& bytes) {
  bytes.clear();
  // Opening a FIFO blocks until someone writes to it; without blocking, a
  // FIFO nobody writes to reads as empty at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {FileReadStatus::CannotOpen, errno};
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int error = errno;
    ::close(fd);
    return {FileReadStatus::CannotRead, error};
  }
  FileReadResult result;
  // One byte beyond the limit is enough to know the file is too large.
  const size_t wanted = limit + 1;
  // The string is zero-filled as it grows. A regular file's stated size
  // (and one byte to meet its end) spares filling a whole block for a small
  // file; the size is only where the reading starts, which goes on to the
  // end whatever the file holds by then.
  struct stat status {};
  size_t room = kReadBlockBytes;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
      static_cast<uint64_t>(status.st_size) < kReadBlockBytes) {
    room = static_cast<size_t>(status.st_size) + 1;
    bytes.reserve(room + kProbeBytes);
  }
  while (bytes.size() < wanted) {
    const size_t have = bytes.size();
    const size_t block = wanted - have < room ? wanted - have : room;
    bytes.resize(have + block);
    const ssize_t got = ::read(fd, bytes.data() + have, block);
    if (got < 0 && errno == EINTR) {
      bytes.resize(have);
      continue;
    }
    if (got < 0) {
      result = {FileReadStatus::CannotRead, errno};
      break;
    }
    bytes.resize(have + static_cast<size_t>(got));
    if (got == 0) break;
    room = static_cast<size_t>(got) < block ? kProbeBytes : kReadBlockBytes;
  }
  ::close(fd);
  if (result.status == FileReadStatus::Read && bytes.size() > limit) {
    result.status = FileReadStatus::TooLarge;
  }
  if (result.status != FileReadStatus::Read) std::string().swap(bytes);
  return result;
}
