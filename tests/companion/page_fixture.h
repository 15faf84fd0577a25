#pragma once

// What the page tests do before they look: battle-lab writes a page into the
// test's folder, and headless Chromium opens it for its DOM after scripts or
// its pixels. A helper that cannot do its part fails the running test with
// why; the void ones are called in ASSERT_NO_FATAL_FAILURE, so that the test
// stops there.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "companion_support.h"
#include "headless_chromium.h"
#include "png_pixels.h"
#include "test_support.h"

namespace page_fixture {

// Fewer colours than this in a screenshot: nothing was drawn.
inline constexpr size_t kMinScreenshotColours = 16;

// battle-lab run in folder with arguments and --html for the page name
// there: the page's path, or empty (the test failed) when battle-lab did.
inline std::string writePage(const test_support::TempDir& folder, const std::string& arguments,
                             const std::string& name) {
  const std::string page = folder.file(name);
  const companion_support::ProgramRun run =
      companion_support::runLab(arguments + " --html '" + page + "'", folder.path().string());
  if (run.status == 0) return page;
  ADD_FAILURE() << "battle-lab " << arguments << " --html " << name << ": status " << run.status
                << ": " << run.err;
  return std::string();
}

// The DOM of page, opened at #fragment, after its scripts ran.
inline void loadDom(const std::string& page, std::string& dom,
                    const std::string& fragment = std::string()) {
  std::string error;
  ASSERT_TRUE(headless_chromium::dumpDom(headless_chromium::fileUrl(page, fragment), dom, error))
      << error;
}

// A screenshot of page in a window of width x height, written to png and
// read back into pixels; one that shows nothing fails.
inline void screenshot(const std::string& page, const std::string& png, int width, int height,
                       PngPixels& pixels) {
  std::string error;
  ASSERT_TRUE(
      headless_chromium::screenshot(headless_chromium::fileUrl(page), png, width, height, error))
      << error;
  ASSERT_TRUE(readPng(png, pixels, error)) << error;
  EXPECT_GT(pixels.distinctColours(), kMinScreenshotColours) << "the screenshot is blank";
}

// page opened in browser, in the desktop's viewport.
inline void open(headless_chromium::BrowserPage& browser, const std::string& page) {
  std::string error;
  ASSERT_TRUE(browser.open(headless_chromium::fileUrl(page), headless_chromium::kDesktop, error))
      << error;
}

// page opened in the desktop's viewport; script measures what is drawn
// (its value in measured), then the viewport's screenshot is written to png
// and read back into pixels.
inline void measureAndScreenshot(const std::string& page, const char* script,
                                 nlohmann::json& measured, const std::string& png,
                                 PngPixels& pixels) {
  headless_chromium::BrowserPage browser;
  ASSERT_NO_FATAL_FAILURE(open(browser, page));
  std::string error;
  ASSERT_TRUE(browser.evaluate(script, measured, error)) << error;
  ASSERT_TRUE(browser.screenshot(png, error)) << error;
  ASSERT_TRUE(readPng(png, pixels, error)) << error;
  EXPECT_GT(pixels.distinctColours(), kMinScreenshotColours) << "the screenshot is blank";
}

// The pixels a box a script measured ([left, top, width, height] in CSS
// pixels, one device pixel each) covers whole.
inline PixelBox inside(const nlohmann::json& box) {
  const double left = box[0], top = box[1], width = box[2], height = box[3];
  const int64_t l = static_cast<int64_t>(std::ceil(left));
  const int64_t t = static_cast<int64_t>(std::ceil(top));
  return {l, t, static_cast<int64_t>(std::floor(left + width)) - l,
          static_cast<int64_t>(std::floor(top + height)) - t};
}

}  // namespace page_fixture
