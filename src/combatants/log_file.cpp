#include "combatants/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Symbolic links followed from the destination before giving up, as the
// system's own path lookup does.
constexpr int kMaxLinkHops = 40;

// What mkstemp replaces with a unique name.
constexpr const char* kTemporarySuffix = ".XXXXXX";

// A log file is created with the mode fopen would give it.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;

// The signals that end a run by default; each removes the temporary file
// first. SIGPIPE comes from a closed pipe on standard output or error,
// SIGXFSZ from a file size limit.
constexpr int kGuardedSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM, SIGXFSZ};
constexpr size_t kSignalCount = std::size(kGuardedSignals);

// The temporary file the signal handler removes. Only one log at a time is
// guarded: a second one open at the same time is still put in place whole,
// but a signal may leave its temporary file behind.
char guardedPath[PATH_MAX];
volatile sig_atomic_t guarding = 0;
struct sigaction previousActions[kSignalCount];
bool handlerInstalled[kSignalCount];

// Runs in the signal handler: only async-signal-safe calls.
extern "C" void removeTemporaryAndResignal(int signal) {
  if (guarding) unlink(guardedPath);
  for (size_t i = 0; i < kSignalCount; ++i) {
    if (kGuardedSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  }
  raise(signal);  // delivered with the earlier action once this handler returns
}

// Blocks the guarded signals for as long as it lives, so that the temporary
// file and the handler that removes it appear and go together.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kGuardedSignals) sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// Called with the signals held.
void guard(const std::string& path) {
  std::memcpy(guardedPath, path.c_str(), path.size() + 1);
  guarding = 1;
  struct sigaction action {};
  action.sa_handler = removeTemporaryAndResignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kGuardedSignals) sigaddset(&action.sa_mask, signal);
  for (size_t i = 0; i < kSignalCount; ++i) {
    handlerInstalled[i] = false;
    if (sigaction(kGuardedSignals[i], nullptr, &previousActions[i]) != 0) continue;
    // A signal the process was told to ignore (nohup) stays ignored.
    if (previousActions[i].sa_handler == SIG_IGN) continue;
    handlerInstalled[i] = sigaction(kGuardedSignals[i], &action, nullptr) == 0;
  }
}

// Called with the signals held.
void unguard() {
  guarding = 0;
  for (size_t i = 0; i < kSignalCount; ++i) {
    if (handlerInstalled[i]) sigaction(kGuardedSignals[i], &previousActions[i], nullptr);
    handlerInstalled[i] = false;
  }
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file that a write to path lands in: path itself or, when it is a
// symbolic link, where the chain of links ends (which need not exist yet).
bool followLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    char link[PATH_MAX];
    const ssize_t length = readlink(target.c_str(), link, sizeof link);
    if (length < 0) return false;
    if (static_cast<size_t>(length) == sizeof link) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string pointsTo(link, static_cast<size_t>(length));
    target = pointsTo.front() == '/' ? pointsTo : folderOf(target) + "/" + pointsTo;
  }
  errno = ELOOP;
  return false;
}

mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

bool LogFile::create(const std::string& path) {
  discard();
  std::string target;
  if (!followLinks(path, target)) return false;

  mode_t mode = kNewFileMode & ~currentUmask();
  struct stat status;
  if (stat(target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (!S_ISREG(status.st_mode)) {
      descriptor_ = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      return descriptor_ >= 0;
    }
    // A log its owner made read-only is refused, as opening it would be.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
    mode = status.st_mode & kPermissionBits;
  } else if (errno != ENOENT) {
    return false;
  }

  // The names are in place before the file exists, so that nothing can
  // fail between its creation and the record that removes it.
  const size_t slash = target.rfind('/');
  temporary_ = folderOf(target) + "/" +
               (slash == std::string::npos ? target : target.substr(slash + 1)) + kTemporarySuffix;
  destination_ = target;
  if (temporary_.size() >= sizeof guardedPath) {
    temporary_.clear();
    errno = ENAMETOOLONG;
    return false;
  }
  {
    SignalsHeld held;
    descriptor_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
      temporary_.clear();
      return false;
    }
    if (!guarding) guard(temporary_);
  }
  if (fchmod(descriptor_, mode) != 0) {
    const int error = errno;
    discard();
    errno = error;
    return false;
  }
  return true;
}

bool LogFile::write(const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(descriptor_, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

bool LogFile::commit() {
  if (!isOpen()) return false;
  if (temporary_.empty()) {
    const bool closed = close(descriptor_) == 0;
    descriptor_ = -1;
    return closed;
  }
  // A full disk or a failing device may show only when the data reaches
  // it, so the file is flushed before it replaces anything.
  bool whole = fsync(descriptor_) == 0;
  whole = close(descriptor_) == 0 && whole;
  descriptor_ = -1;
  SignalsHeld held;
  if (whole) whole = std::rename(temporary_.c_str(), destination_.c_str()) == 0;
  const int error = errno;
  if (!whole) unlink(temporary_.c_str());
  if (guarding && temporary_ == guardedPath) unguard();
  temporary_.clear();
  errno = error;
  return whole;
}

void LogFile::discard() {
  if (!isOpen()) return;
  close(descriptor_);
  descriptor_ = -1;
  if (temporary_.empty()) return;
  SignalsHeld held;
  unlink(temporary_.c_str());
  if (guarding && temporary_ == guardedPath) unguard();
  temporary_.clear();
}
