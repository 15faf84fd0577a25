#include "combatants/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Symbolic links followed from the destination before giving up, as the
// system's own path lookup does.
constexpr int kMaxLinkHops = 40;

// What mkstemp replaces with a unique name.
constexpr const char* kTemporarySuffix = ".XXXXXX";

// A log file is created with the mode fopen would give it.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;

// The signals whose default action ends the process, besides the real-time
// ones: each removes the temporary file first. SIGPIPE comes from a closed
// pipe on standard output or error, SIGXFSZ and SIGXCPU from limits on file
// size and processor time; the faults (SIGSEGV, SIGBUS, ...) end the run as
// surely as a kill does, and unlink is safe in a handler. SIGKILL cannot be
// caught.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Signals are numbered from 1 to below NSIG; the state kept for each is
// indexed by its number, so the handler finds it without a search.
constexpr int kSignalSlots = NSIG;

// Every signal the handler stands in for. The range of real-time signals is
// known only at run time (the C library keeps the first few for itself), so
// the set is made on first use.
const sigset_t& endingSignals() {
  static const sigset_t set = [] {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : kEndingSignals) sigaddset(&signals, signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&signals, signal);
    return signals;
  }();
  return set;
}

// The temporary file the signal handler removes. Only one log at a time is
// guarded: a second one open at the same time is still put in place whole,
// but a signal may leave its temporary file behind.
char guardedPath[PATH_MAX];
volatile sig_atomic_t guarding = 0;
struct sigaction previousActions[kSignalSlots];
bool handlerInstalled[kSignalSlots];

// Runs in the signal handler: only async-signal-safe calls. The signal is
// raised again with its default action back in place; it is delivered once
// the handler returns, and the process ends by it as it would have without
// the handler (a fault, where the instruction is run again, too).
extern "C" void removeTemporaryAndResignal(int signal) {
  if (guarding) unlink(guardedPath);
  sigaction(signal, &previousActions[signal], nullptr);
  raise(signal);
}

// Blocks the guarded signals for as long as it lives, so that the temporary
// file and the handler that removes it appear and go together.
class SignalsHeld {
 public:
  SignalsHeld() { sigprocmask(SIG_BLOCK, &endingSignals(), &saved_); }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

bool atDefault(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

// Called with the signals held.
void guard(const std::string& path) {
  std::memcpy(guardedPath, path.c_str(), path.size() + 1);
  guarding = 1;
  struct sigaction action {};
  action.sa_handler = removeTemporaryAndResignal;
  action.sa_mask = endingSignals();
  for (int signal = 1; signal < kSignalSlots; ++signal) {
    handlerInstalled[signal] = false;
    if (sigismember(&action.sa_mask, signal) != 1) continue;
    if (sigaction(signal, nullptr, &previousActions[signal]) != 0) continue;
    // Only a signal left at its default action ends the process. One the
    // process ignores (nohup) stays ignored, and one that something else in
    // the process handles (a profiler's SIGPROF, a sanitizer's SIGSEGV) is
    // left to that handler, which may let the run go on.
    if (!atDefault(previousActions[signal])) continue;
    handlerInstalled[signal] = sigaction(signal, &action, nullptr) == 0;
  }
}

// Called with the signals held.
void unguard() {
  guarding = 0;
  for (int signal = 1; signal < kSignalSlots; ++signal) {
    if (handlerInstalled[signal]) sigaction(signal, &previousActions[signal], nullptr);
    handlerInstalled[signal] = false;
  }
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether the link at path (its lstat status given) may be followed. In a
// folder that is sticky and writable by all (/tmp), a link another user put
// there could send a write of this process's files anywhere it may write;
// such a link is followed only when it belongs to this process's user or to
// the folder's owner, as the kernel's own lookup does where it guards
// shared folders.
bool mayFollow(const std::string& path, const struct stat& link) {
  if (link.st_uid == geteuid()) return true;
  struct stat folder;
  if (stat(folderOf(path).c_str(), &folder) != 0) return false;
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((folder.st_mode & kShared) != kShared || folder.st_uid == link.st_uid) return true;
  errno = EACCES;
  return false;
}

// The file that a write to path lands in: path itself or, when it is a
// symbolic link, where the chain of links ends (which need not exist yet).
// Each link of the chain must be one that may be followed.
bool followLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    if (!mayFollow(target, status)) return false;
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
  // A link the system resolves itself (/dev/stdout to /proc/self/fd/1 to
  // "pipe:[N]") names no file that can be reached by its text: when the
  // chain's end is not there but the path is, and it is no regular file,
  // it is written in place through the path.
  struct stat resolved;
  if (lstat(target.c_str(), &status) != 0 && errno == ENOENT &&
      stat(path.c_str(), &resolved) == 0 && !S_ISREG(resolved.st_mode) &&
      !S_ISDIR(resolved.st_mode)) {
    descriptor_ = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return descriptor_ >= 0;
  }
  if (stat(target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (!S_ISREG(status.st_mode)) {
      // The links were followed above: one put at target since is not.
      descriptor_ = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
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
