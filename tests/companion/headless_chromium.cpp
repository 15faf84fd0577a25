/*
 * Drives a Chromium found on PATH in two ways. The one-shot calls build a shell command, run it
 * under timeout and collect its standard output; BrowserPage forks the browser itself and
 * exchanges NUL-ended JSON messages with it over two pipes. Starting a page closes any former
 * browser, forks a new one and attaches to a fresh target, whose session id then goes with each
 * command. A command is written and messages are read until its answer comes, so commands run
 * strictly one after another. The page's folder has to outlive its browser, since error texts
 * quote the stderr file kept there.
 */
#include "headless_chromium.h"

#include <fcntl.h>
#include <nettle/base64.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "test_support.h"

namespace headless_chromium {

namespace {

// Chromium gets this long to render one page before it is stopped.
constexpr int kTimeoutSeconds = 120;

std::string findOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    // An empty entry, which a shell would take as the current directory, is passed over.
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::string();
}

// The search runs once per process, so a later change of PATH goes unnoticed. The result is empty
// when neither name is found, and callers test for that before they start anything.
const std::string& program() {
  static const std::string found = [] {
    std::string p = findOnPath("chromium");
    if (p.empty()) p = findOnPath("chromium-browser");
    return p;
  }();
  return found;
}

// Puts text in single quotes for the shell, where only the quote itself is special: each one
// closes the string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Runs Chromium with extra arguments on url; its standard output goes to
// out, its standard error is kept for the message when it fails.
bool run(const std::string& arguments, const std::string& url, std::string& out,
         std::string& error) {
  if (program().empty()) {
    error = "no chromium on PATH";
    return false;
  }
  // Each run has its own profile, because a Chromium started on a profile in use hands its page to
  // the running one and exits.
  test_support::TempDir profile;
  std::string command =
      "timeout " + std::to_string(kTimeoutSeconds) + " " + quoted(program()) +
      " --headless --disable-gpu --disable-quic --no-first-run"
      " --disable-background-networking --disable-component-update"
      " --disable-sync --disable-breakpad --disable-crash-reporter --hide-scrollbars"
      " --user-data-dir=" +
      quoted(profile.file("profile"));
  if (::geteuid() == 0) command += " --no-sandbox";
  // The arguments go in unquoted since they may hold several options; a caller quotes the values
  // inside them. Standard error goes to a file so that it cannot mix with the DOM read from
  // standard output.
  command += " " + arguments + " " + quoted(url) + " 2>" + quoted(profile.file("stderr"));
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    error = "cannot start: " + command;
    return false;
  }
  // The output is read to its end before pclose, which closes the reading end and would cut off a
  // browser still writing.
  out.clear();
  char chunk[1 << 16];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
  const int status = pclose(pipe);
  // This is the raw wait status, not the exit code: when the time is up, timeout exits with 124,
  // which shows here as 124 * 256 = 31744.
  if (status != 0) {
    const std::string log = test_support::readFile(profile.file("stderr"));
    error = "chromium failed (status " + std::to_string(status) + "): " + log.substr(0, 2000);
    return false;
  }
  return true;
}

}  // namespace

std::string fileUrl(const std::string& path, const std::string& fragment) {
  std::string url = "file://" + std::filesystem::absolute(path).string();
  if (!fragment.empty()) url += "#" + fragment;
  return url;
}

// Finding the program does not show that it can start, so a small page is really rendered. The
// probe runs at the first call only; later calls return the same text.
const std::string& unavailableReason() {
  static const std::string reason = [] {
    test_support::TempDir folder;
    const std::string page = folder.file("probe.html");
    test_support::writeFile(page, "<!DOCTYPE html><p id=probe>ready</p>");
    std::string dom, error;
    if (!run("--dump-dom", fileUrl(page), dom, error)) return error;
    // An exit status of zero is not enough: the page's own text has to come back in the DOM.
    if (dom.find("ready") == std::string::npos) return std::string("chromium rendered no page");
    return std::string();
  }();
  return reason;
}

bool dumpDom(const std::string& url, std::string& dom, std::string& error) {
  return run("--dump-dom", url, dom, error);
}

bool screenshot(const std::string& url, const std::string& png, int width, int height,
                std::string& error) {
  std::string ignored;
  // A picture left by an earlier run would satisfy the existence check below, so it is removed
  // first.
  std::filesystem::remove(png);
  if (!run("--screenshot=" + quoted(png) + " --window-size=" + std::to_string(width) + "," +
               std::to_string(height),
           url, ignored, error)) {
    return false;
  }
  if (!std::filesystem::exists(png)) {
    error = "chromium wrote no screenshot";
    return false;
  }
  return true;
}

// ---- BrowserPage ----------------------------------------------------------

namespace {

// The file descriptors on which --remote-debugging-pipe reads the commands
// and writes the answers, each message ended by a NUL byte.
constexpr int kCommandFd = 3;
constexpr int kAnswerFd = 4;
// A message of the protocol is at most this large (a screenshot's PNG in
// base64 is the largest).
constexpr size_t kMaxMessageBytes = size_t{256} << 20;

bool decodeBase64(const std::string& text, std::string& bytes) {
  base64_decode_ctx context;
  base64_decode_init(&context);
  // The macro gives an upper bound, and the true length is known only after decoding: QQ== has
  // room for 3 bytes made but yields 1, hence the second resize.
  bytes.assign(BASE64_DECODE_LENGTH(text.size()), '\0');
  size_t length = bytes.size();
  if (!base64_decode_update(&context, &length, reinterpret_cast<uint8_t*>(bytes.data()),
                            text.size(), text.data()) ||
      !base64_decode_final(&context)) {
    return false;
  }
  bytes.resize(length);
  return true;
}

// Writes all of bytes to a pipe; false when its reader is gone. SIGPIPE is
// held back meanwhile, so that a browser that quit fails the test instead
// of ending the whole test program.
bool writeAll(int fd, const std::string& bytes) {
  sigset_t pipeSignal, before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // The mask is changed for the calling thread only, and its former state is kept to be put back
  // at the end.
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  bool whole = true;
  for (size_t written = 0; written < bytes.size();) {
    // A pipe may take fewer bytes than offered, so the loop goes on from what was written.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      whole = false;
      break;
    }
    written += static_cast<size_t>(n);
  }
  // The failed write left a SIGPIPE pending, which would strike as soon as the old mask returns.
  // It is taken off here; with a zero timeout the call does not wait if there is none.
  if (!whole) {
    const timespec now{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return whole;
}

}  // namespace

BrowserPage::~BrowserPage() { close(); }

// Does nothing on a page never opened or already closed, as the descriptors and the pid are then
// -1; start and the destructor both rely on this.
void BrowserPage::close() {
  if (toBrowser_ >= 0 && fromBrowser_ >= 0) {
    // Browser.close is addressed to the browser, so the page's session id must not go with it. The
    // next start also needs the session empty for its first commands. A failure is ignored, since
    // the browser may have quit already.
    session_.clear();
    nlohmann::json ignored;
    std::string error;
    send("Browser.close", nlohmann::json::object(), ignored, error);
  }
  if (toBrowser_ >= 0) ::close(toBrowser_);
  if (fromBrowser_ >= 0) ::close(fromBrowser_);
  toBrowser_ = fromBrowser_ = -1;
  if (child_ > 0) {
    // Browser.close and the closed pipe make Chromium quit; it and its
    // helpers are stopped if it has not within two seconds.
    bool ended = false;
    for (int wait = 0; wait < 100 && !ended; ++wait) {
      // With WNOHANG this gives 0 while the child runs and its pid once it has ended, which also
      // reaps it. 100 rounds of 20 ms make up the two seconds.
      ended = ::waitpid(child_, nullptr, WNOHANG) == child_;
      if (!ended) ::usleep(20000);
    }
    if (!ended) {
      // A negative pid addresses the whole process group; the child alone is the fallback. The
      // blocking wait afterwards leaves no zombie.
      if (::kill(-child_, SIGKILL) != 0) ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    child_ = -1;
  }
}

bool BrowserPage::open(const std::string& url, const Viewport& viewport, std::string& error) {
  return start(url, viewport, true, error);
}

bool BrowserPage::openWithoutScripts(const std::string& url, const Viewport& viewport,
                                     std::string& error) {
  return start(url, viewport, false, error);
}

// A failure after the fork may return with the browser still running; the next start or the
// destructor ends it.
bool BrowserPage::start(const std::string& url, const Viewport& viewport, bool scripts,
                        std::string& error) {
  // The old browser has to end before folder_ is replaced below, as its profile lies in there.
  close();
  if (program().empty()) {
    error = "no chromium on PATH";
    return false;
  }
  folder_ = std::make_unique<test_support::TempDir>();
  const std::string profile = "--user-data-dir=" + folder_->file("profile");
  const std::string errors = folder_->file("stderr");
  std::vector<std::string> arguments = {program(),
                                        "--headless",
                                        "--disable-gpu",
                                        "--disable-quic",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--disable-breakpad",
                                        "--disable-crash-reporter",
                                        "--hide-scrollbars",
                                        "--remote-debugging-pipe",
                                        profile};
  if (::geteuid() == 0) arguments.push_back("--no-sandbox");
  arguments.push_back("about:blank");
  int commands[2], answers[2];
  // Index 0 is the reading end and 1 the writing end. Close-on-exec keeps the parent's ends out of
  // the browser: holding commands[1] itself, it would never see its command pipe close.
  if (::pipe2(commands, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(answers, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    ::close(commands[0]);
    ::close(commands[1]);
    return false;
  }
  // The pointers lead into the strings of arguments, which must not change before execv. The list
  // is built before the fork, so the child allocates nothing for it.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  child_ = ::fork();
  if (child_ == 0) {
    // Its own process group, so that stopping it stops its helpers too.
    ::setpgid(0, 0);
    // The pipe's ends are moved out of the way first, since either may
    // already sit on 3 or 4; dup2 leaves the copies open across exec.
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_RDWR);
    // Copies start at descriptor 10. Were answers[1] on 3, a direct dup2 of the command end to 3
    // would close it before it was used.
    const int reads = ::fcntl(commands[0], F_DUPFD_CLOEXEC, 10);
    const int writes = ::fcntl(answers[1], F_DUPFD_CLOEXEC, 10);
    // A child that fails here leaves by _exit, running none of the test program's exit handlers;
    // the parent notices by the broken pipe.
    if (err < 0 || null < 0 || reads < 0 || writes < 0 || ::dup2(null, 0) < 0 ||
        ::dup2(null, 1) < 0 || ::dup2(err, 2) < 0 || ::dup2(reads, kCommandFd) != kCommandFd ||
        ::dup2(writes, kAnswerFd) != kAnswerFd) {
      ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (child_ > 0) ::setpgid(child_, child_);  // as the child does, whichever runs first
  ::close(commands[0]);
  ::close(answers[1]);
  // The parent has just closed the browser's ends: with its own copy of answers[1] open, a read
  // would not report end of file when the browser quits.
  toBrowser_ = commands[1];
  fromBrowser_ = answers[0];
  if (child_ < 0) {
    // errno is put into words before close, whose system calls may overwrite it.
    error = std::string("fork: ") + std::strerror(errno);
    close();
    return false;
  }

  nlohmann::json result;
  // These two commands go to the browser, as session_ is still empty. With flatten, the page's
  // messages share the same pipe and are told apart by sessionId.
  if (!send("Target.createTarget", {{"url", "about:blank"}}, result, error)) return false;
  const std::string target = result.value("targetId", "");
  if (!send("Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, result, error)) {
    return false;
  }
  session_ = result.value("sessionId", "");
  // The order matters: Page.enable makes the load event arrive at all, and viewport and script
  // switch are set before navigation so that the page's first layout and scripts already meet
  // them. The first failure ends the chain with its error.
  return send("Page.enable", nlohmann::json::object(), result, error) &&
         send("Emulation.setDeviceMetricsOverride",
              {{"width", viewport.width},
               {"height", viewport.height},
               {"deviceScaleFactor", 1},
               {"mobile", viewport.mobile}},
              result, error) &&
         (scripts ||
          send("Emulation.setScriptExecutionDisabled", {{"value", true}}, result, error)) &&
         send("Page.navigate", {{"url", url}}, result, error, "Page.loadEventFired");
}

bool BrowserPage::evaluate(const std::string& expression, nlohmann::json& value,
                           std::string& error) {
  nlohmann::json result;
  if (!send("Runtime.evaluate",
            {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}}, result,
            error)) {
    return false;
  }
  // A thrown exception comes inside a successful answer, so send does not report it.
  if (result.contains("exceptionDetails")) {
    error = "the script threw: " + result["exceptionDetails"].dump();
    return false;
  }
  // An expression that gives undefined has no value member and yields JSON null.
  value = result["result"].value("value", nlohmann::json());
  return true;
}

bool BrowserPage::screenshot(const std::string& png, std::string& error) {
  nlohmann::json result;
  if (!send("Page.captureScreenshot", {{"format", "png"}}, result, error)) return false;
  std::string bytes;
  if (!decodeBase64(result.value("data", ""), bytes)) {
    error = "the screenshot is not base64";
    return false;
  }
  std::ofstream out(png, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushing before the test brings out errors still hidden in the buffer; a file that could not
  // be opened shows here too.
  if (!out.flush()) {
    error = "cannot write " + png;
    return false;
  }
  return true;
}

// Sends one command (to the page's session once there is one) and reads
// until its answer, and until awaitedEvent when one is named.
bool BrowserPage::send(const std::string& method, const nlohmann::json& params,
                       nlohmann::json& result, std::string& error,
                       const std::string& awaitedEvent) {
  if (toBrowser_ < 0) {
    error = "no browser is open";
    return false;
  }
  const int id = ++nextId_;
  nlohmann::json command = {{"id", id}, {"method", method}, {"params", params}};
  if (!session_.empty()) command["sessionId"] = session_;
  std::string bytes = command.dump();
  bytes += '\0';
  if (!writeAll(toBrowser_, bytes)) {
    error = method + ": the browser is gone: " +
            test_support::readFile(folder_->file("stderr")).substr(0, 2000);
    return false;
  }
  bool answered = false;
  bool eventSeen = awaitedEvent.empty();
  // The answer and the event may come in either order, so each is noted on its own.
  while (!answered || !eventSeen) {
    nlohmann::json message;
    if (!readMessage(message, error)) {
      error = method + ": " + error;
      return false;
    }
    // Events carry no id and get -1, which matches no command, as ids start at 1. Messages that
    // are neither the answer nor the awaited event are dropped.
    if (message.value("id", -1) == id) {
      if (message.contains("error")) {
        error = method + ": " + message["error"].dump();
        return false;
      }
      result = message.value("result", nlohmann::json::object());
      answered = true;
    } else if (!awaitedEvent.empty() && message.value("method", "") == awaitedEvent) {
      eventSeen = true;
    }
  }
  return true;
}

// Takes the next message from pending_, reading from the pipe only while no NUL is there. The time
// limit is for one message, so a send that passes over several may last longer.
bool BrowserPage::readMessage(nlohmann::json& message, std::string& error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
  size_t end;
  while ((end = pending_.find('\0')) == std::string::npos) {
    if (pending_.size() > kMaxMessageBytes) {
      error = "a message of the browser is too large";
      return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd wanted{fromBrowser_, POLLIN, 0};
    // Once the deadline has passed poll is not called, because a negative timeout would make it
    // wait without end.
    const int ready = left.count() > 0 ? ::poll(&wanted, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      error = "no answer from the browser in " + std::to_string(kTimeoutSeconds) + " s";
      return false;
    }
    char chunk[1 << 16];
    const ssize_t got = ::read(fromBrowser_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // Zero bytes mean end of file: the browser has closed its end.
    if (got <= 0) {
      error =
          "the browser is gone: " + test_support::readFile(folder_->file("stderr")).substr(0, 2000);
      return false;
    }
    pending_.append(chunk, static_cast<size_t>(got));
  }
  message = nlohmann::json::parse(pending_.substr(0, end), nullptr, false);
  // The NUL goes too, and what follows stays for the next call. Erasing before the check keeps a
  // broken message from being read again.
  pending_.erase(0, end + 1);
  if (message.is_discarded()) {
    error = "the browser wrote no JSON";
    return false;
  }
  return true;
}

}  // namespace headless_chromium
