#pragma once

// Shared by the robustness tests: where the fuzz inputs live. The checks a
// fuzz target makes on an accepted input are in fuzz/reader_invariants.h.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace robustness {

// fuzz/ of the source tree: the seed corpora and the saved findings.
inline std::filesystem::path fuzzFolder() {
  return std::filesystem::path(TEST_FIXTURES_DIR).parent_path().parent_path() / "fuzz";
}

// The files of one folder, sorted; none when it does not exist.
inline std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace robustness
