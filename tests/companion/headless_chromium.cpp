#include "headless_chromium.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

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
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::string();
}

const std::string& program() {
  static const std::string found = [] {
    std::string p = findOnPath("chromium");
    if (p.empty()) p = findOnPath("chromium-browser");
    return p;
  }();
  return found;
}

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
  test_support::TempDir profile;
  std::string command =
      "timeout " + std::to_string(kTimeoutSeconds) + " " + quoted(program()) +
      " --headless --disable-gpu --disable-quic --no-first-run"
      " --disable-background-networking --disable-component-update"
      " --disable-sync --disable-breakpad --disable-crash-reporter --hide-scrollbars"
      " --user-data-dir=" +
      quoted(profile.file("profile"));
  if (::geteuid() == 0) command += " --no-sandbox";
  command += " " + arguments + " " + quoted(url) + " 2>" + quoted(profile.file("stderr"));
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    error = "cannot start: " + command;
    return false;
  }
  out.clear();
  char chunk[1 << 16];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
  const int status = pclose(pipe);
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

const std::string& unavailableReason() {
  static const std::string reason = [] {
    test_support::TempDir folder;
    const std::string page = folder.file("probe.html");
    test_support::writeFile(page, "<!DOCTYPE html><p id=probe>ready</p>");
    std::string dom, error;
    if (!run("--dump-dom", fileUrl(page), dom, error)) return error;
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

}  // namespace headless_chromium
