#pragma once

#include <cstddef>
#include <string>

// The file a log is written to. It is written under a temporary name in the
// folder of its destination and put in place by one rename only once it is
// whole, so a run that fails or is interrupted leaves the earlier log as it
// was, and two runs at once each put down one whole log (the last rename
// wins). A symbolic link at the destination is followed: its target is
// replaced and the link keeps working. In a sticky folder writable by all,
// a link is followed only when it belongs to the process's user or to the
// folder's owner; any other is refused with EACCES, at every link of a
// chain. A device or FIFO at the destination (/dev/null, a pipe) is written
// in place: there is nothing to replace. So is a path that the system
// resolves to one through a link whose text names no file (/dev/stdout
// into a pipe, whose last link reads "pipe:[N]").
//
// While a temporary file exists, every signal whose default action ends the
// process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, the real-time ones,
// the faults, ...; all but SIGKILL) removes it before the process ends by
// that signal. Only signals at their default action are taken: one the
// process ignores stays ignored, and one with a handler of its own keeps it.
class LogFile {
 public:
  LogFile() = default;
  ~LogFile() { discard(); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Prepares a log for path: false, with errno set, when it cannot be
  // created (a missing or read-only folder, a read-only log, a folder at
  // path, ...).
  bool create(const std::string& path);

  bool isOpen() const { return descriptor_ >= 0; }

  // Writes bytes; false when they did not all reach the file.
  bool write(const char* bytes, size_t length);

  // Flushes the file to its device, closes it and puts it in place of the
  // destination. False when any of that failed; the temporary file is then
  // removed and the destination left as it was.
  bool commit();

  // Closes the file and removes the temporary one; the destination stays as
  // it was. Does nothing on a log that is not open.
  void discard();

 private:
  int descriptor_ = -1;
  std::string destination_;  // the file that commit replaces
  std::string temporary_;    // empty when writing in place
};
