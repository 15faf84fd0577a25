#pragma once

// What the page tests do before they look: battle-lab writes a page into the
// test's folder (a page of figures from the JSON it wrote first), and
// headless Chromium opens it for its DOM after scripts, its pixels or what
// a script measures in a viewport of any size. A helper that cannot do its
// part fails the running test with why; the void ones are called in
// ASSERT_NO_FATAL_FAILURE, so that the test stops there.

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

// battle-lab run in folder with arguments and --json for the name of a
// file of figures there, read back into figures; false (the test failed)
// where battle-lab failed or the file is not JSON.
inline bool writeFigures(const test_support::TempDir& folder, const std::string& arguments,
                         const std::string& name, nlohmann::json& figures) {
  const companion_support::ProgramRun run =
      companion_support::runLab(arguments + " --json '" + name + "'", folder.path().string());
  if (run.status != 0) {
    ADD_FAILURE() << "battle-lab " << arguments << " --json " << name << ": status " << run.status
                  << ": " << run.err;
    return false;
  }
  figures = nlohmann::json::parse(test_support::readFile(folder.file(name)), nullptr, false);
  if (!figures.is_discarded()) return true;
  ADD_FAILURE() << name << " is not JSON";
  return false;
}

// The same, then report writes the file's page, name.html: the page's
// path, or empty (the test failed) where either failed.
inline std::string writeFiguresPage(const test_support::TempDir& folder,
                                    const std::string& arguments, const std::string& name,
                                    nlohmann::json& figures) {
  if (!writeFigures(folder, arguments, name, figures)) return std::string();
  return writePage(folder, "report '" + name + "'", name + ".html");
}

inline std::string writeFiguresPage(const test_support::TempDir& folder,
                                    const std::string& arguments, const std::string& name) {
  nlohmann::json figures;
  return writeFiguresPage(folder, arguments, name, figures);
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

// page opened in browser, in viewport (the desktop's unless said).
inline void open(headless_chromium::BrowserPage& browser, const std::string& page,
                 const headless_chromium::Viewport& viewport = headless_chromium::kDesktop) {
  std::string error;
  ASSERT_TRUE(browser.open(headless_chromium::fileUrl(page), viewport, error)) << error;
}

// page opened in viewport; script measures what is drawn, its value in
// measured.
inline void measure(const std::string& page, const headless_chromium::Viewport& viewport,
                    const char* script, nlohmann::json& measured) {
  headless_chromium::BrowserPage browser;
  ASSERT_NO_FATAL_FAILURE(open(browser, page, viewport));
  std::string error;
  ASSERT_TRUE(browser.evaluate(script, measured, error)) << error;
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
