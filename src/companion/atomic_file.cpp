/*
 * Writes bytes to a temporary file beside the target and renames it over the target once it is
 * complete, so a reader finds the old content or the new.
 */
#include "companion/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

void writeFileAtomically(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // In the target's own folder because rename cannot cross file systems.
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  // Reads errno, so each caller builds the error before close or remove can change it.
  const auto failure = [&](const char* step) {
    return std::runtime_error(path + ": cannot write: " + step + ": " + std::strerror(errno));
  };
  const int fd = mkstemp(temp.data());
  if (fd < 0) throw failure("cannot create a temporary file");
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      // Interrupted before writing anything: try again. A short write just advances written.
      if (errno == EINTR) continue;
      const auto error = failure("write failed");
      ::close(fd);
      std::remove(temp.c_str());
      throw error;
    }
    written += static_cast<size_t>(n);
  }
  // mkstemp makes the file private; a page is as readable as any other file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0) {
    const auto error = failure("close failed");
    std::remove(temp.c_str());
    throw error;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const auto error = failure("rename failed");
    std::remove(temp.c_str());
    throw error;
  }
}
