#pragma once

// Headless Chromium for the page tests: opens a page from a file and gives
// back its DOM after scripts (--dump-dom) or a screenshot (--screenshot).
// Each run gets a fresh profile and no network; --no-sandbox only when
// running as root, where the sandbox cannot start.

#include <string>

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

}  // namespace headless_chromium
