#pragma once

// Headless Chromium for the page tests: opens a page from a file and gives
// back its DOM after scripts (--dump-dom) or a screenshot (--screenshot),
// or keeps it open (BrowserPage) to evaluate scripts in it in a viewport of
// any size, a phone's included. Each run gets a fresh profile and no
// network; --no-sandbox only when running as root, where the sandbox cannot
// start.

#include <sys/types.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "test_support.h"

namespace headless_chromium {

// Empty when Chromium can open a page here; otherwise why it cannot.
const std::string& unavailableReason();

// Skips the running test, saying why, where Chromium cannot start. A macro,
// since a skip returns from the test body or SetUp it stands in.
#define SKIP_WHERE_CHROMIUM_CANNOT_START()             \
  if (!headless_chromium::unavailableReason().empty()) \
  GTEST_SKIP() << "Chromium cannot start here: " << headless_chromium::unavailableReason()

// The DOM of url after its scripts ran. False with error filled on failure.
bool dumpDom(const std::string& url, std::string& dom, std::string& error);

// A PNG screenshot of url in a window of width x height.
bool screenshot(const std::string& url, const std::string& png, int width, int height,
                std::string& error);

// file:// URL of a local path, with an optional #fragment.
std::string fileUrl(const std::string& path, const std::string& fragment = std::string());

// The viewport a page is laid out in, in CSS pixels at one device pixel
// each. A mobile viewport is a phone's: the page's <meta name="viewport">
// is honoured, and without one the page is laid out 980 px wide and shown
// shrunk, as a phone's browser does. The window of --window-size cannot be
// narrower than 500 px; this viewport can.
struct Viewport {
  int width = 0;
  int height = 0;
  bool mobile = false;
};

// For the names of parameterised tests' cases.
inline void PrintTo(const Viewport& viewport, std::ostream* out) {
  *out << viewport.width << "x" << viewport.height << (viewport.mobile ? " mobile" : "");
}

// A phone's viewport and a desktop's.
inline constexpr Viewport kPhone{390, 844, true};
inline constexpr Viewport kDesktop{1400, 1000, false};

// One page in a Chromium driven through its DevTools protocol on a pipe
// (--remote-debugging-pipe): opened once, then scripts are evaluated in it
// and screenshots taken of its viewport. Every call gives up after a bound
// and says why in error.
class BrowserPage {
 public:
  BrowserPage() = default;
  BrowserPage(const BrowserPage&) = delete;
  BrowserPage& operator=(const BrowserPage&) = delete;
  ~BrowserPage();

  // Starts Chromium and opens url in viewport, returning once its load
  // event has fired (its scripts have run).
  bool open(const std::string& url, const Viewport& viewport, std::string& error);

  // The same with the page's own scripts off, as a reader who blocks them
  // sees it; evaluate still runs the test's.
  bool openWithoutScripts(const std::string& url, const Viewport& viewport, std::string& error);

  // The value of a JavaScript expression, as JSON (a script may return an
  // object of what it measured); a promise is waited for and gives its
  // value. An exception thrown is an error.
  bool evaluate(const std::string& expression, nlohmann::json& value, std::string& error);

  // A PNG of what the viewport shows, written to png.
  bool screenshot(const std::string& png, std::string& error);

 private:
  bool start(const std::string& url, const Viewport& viewport, bool scripts, std::string& error);
  bool send(const std::string& method, const nlohmann::json& params, nlohmann::json& result,
            std::string& error, const std::string& awaitedEvent = std::string());
  bool readMessage(nlohmann::json& message, std::string& error);
  void close();

  pid_t child_ = -1;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  int nextId_ = 0;
  std::string session_;
  std::string pending_;                            // bytes read past the last whole message
  std::unique_ptr<test_support::TempDir> folder_;  // the profile and Chromium's stderr
};

}  // namespace headless_chromium
