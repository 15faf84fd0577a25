#include "companion/output/file_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "companion/output/standard_output.h"

namespace {

// Symbolic links followed from an output before giving up, as the system's
// own path lookup does.
constexpr int kMaxLinkHops = 40;

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a write to path lands in: path itself or, when it is a symbolic
// link, where the chain of links ends (which need not exist yet), the way
// the file writer follows it. Empty, with errno set, when the chain cannot
// be followed.
std::string linkEnd(const std::string& path) {
  std::string target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
    char link[PATH_MAX];
    const ssize_t length = readlink(target.c_str(), link, sizeof link);
    if (length < 0) return std::string();
    if (static_cast<size_t>(length) == sizeof link) {
      errno = ENAMETOOLONG;
      return std::string();
    }
    const std::string pointsTo(link, static_cast<size_t>(length));
    target = pointsTo.front() == '/' ? pointsTo : folderOf(target) + "/" + pointsTo;
  }
  errno = ELOOP;
  return std::string();
}

// Where path ends once every link on the way is followed, as an absolute
// path without . or ..; empty when that cannot be told.
std::string pathEnd(const std::string& path) {
  const std::string end = linkEnd(path);
  if (end.empty()) return end;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(end, error);
  if (error) return std::string();
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  return error ? std::string() : canonical.lexically_normal().string();
}

std::string named(const std::string& option, const std::string& path) {
  return option.empty() ? path : option + " " + path;
}

std::runtime_error sameAsInput(const std::string& option, const std::string& path,
                               const std::string& input) {
  return std::runtime_error(named(option, path) + ": is the same file as the input " + input +
                            " (the output would replace it)");
}

std::runtime_error cannotWrite(const std::string& option, const std::string& path,
                               const std::string& why) {
  return std::runtime_error(named(option, path) + ": cannot be written: " + why);
}

}  // namespace

CLI::Validator fileName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return text.empty() ? "an empty name names no file or folder" : "";
      },
      "");
}

void refuseInputAsOutput(const std::string& option, const std::string& path,
                         const std::vector<std::string>& inputs) {
  struct stat output {};
  if (stat(path.c_str(), &output) == 0) {
    if (!S_ISREG(output.st_mode)) return;
    for (const std::string& input : inputs) {
      struct stat status {};
      if (stat(input.c_str(), &status) == 0 && status.st_dev == output.st_dev &&
          status.st_ino == output.st_ino) {
        throw sameAsInput(option, path, input);
      }
    }
    return;
  }
  // An output not there yet can only be an input that is not there either.
  const std::string end = pathEnd(path);
  if (end.empty()) return;
  for (const std::string& input : inputs) {
    struct stat status {};
    if (stat(input.c_str(), &status) == 0) continue;
    if (pathEnd(input) == end) throw sameAsInput(option, path, input);
  }
}

void requireWritable(const std::string& option, const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) throw cannotWrite(option, path, "it is a folder");
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      throw cannotWrite(option, path, std::strerror(errno));
    }
    // A device or a FIFO is written in place; a file is replaced by a
    // rename in its folder.
    if (!S_ISREG(status.st_mode)) return;
  } else if (errno != ENOENT) {
    throw cannotWrite(option, path, std::strerror(errno));
  }
  const std::string end = linkEnd(path);
  if (end.empty()) throw cannotWrite(option, path, std::strerror(errno));
  const std::string folder = folderOf(end);
  struct stat folderStatus {};
  int error = 0;
  if (stat(folder.c_str(), &folderStatus) != 0) {
    error = errno;
  } else if (!S_ISDIR(folderStatus.st_mode)) {
    error = ENOTDIR;
  } else if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    error = errno;
  }
  if (error != 0) {
    throw cannotWrite(option, path, "its folder " + folder + ": " + std::strerror(error));
  }
}

void checkOutput(const std::string& option, const std::string& path,
                 const std::vector<std::string>& inputs) {
  if (isStandardStream(path)) return;
  refuseInputAsOutput(option, path, inputs);
  requireWritable(option, path);
}
