#pragma once

// Shared by the robustness tests: where the fuzz inputs live and how a saved
// input of each fuzz target is replayed with the checks the target makes.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/skill_reader.h"
#include "combatants/roster.h"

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

inline bool terminated(const char* text) { return std::memchr(text, '\0', kTextSize) != nullptr; }

// The state a successful load must leave: a count within the table, texts
// ending inside their fields, one two-byte shortname per skill in the index.
inline std::string catalogueFault(const Catalogue& catalogue) {
  if (catalogue.skillCount < 0 || catalogue.skillCount > kMaxSkills)
    return "skillCount " + std::to_string(catalogue.skillCount);
  if (std::strlen(catalogue.ShortnameIndex) !=
      static_cast<size_t>(catalogue.skillCount) * kShortnameBytes) {
    return "ShortnameIndex holds " + std::to_string(std::strlen(catalogue.ShortnameIndex)) +
           " bytes for " + std::to_string(catalogue.skillCount) + " skills";
  }
  for (int i = 0; i < catalogue.skillCount; ++i) {
    const SkillDef& skill = catalogue.SkillTable[i];
    for (const char* text :
         {skill.shortname, skill.name, skill.cost[0], skill.cost[1], skill.buff, skill.debuff,
          skill.special, skill.getskill, skill.alchemy, skill.option_element}) {
      if (!terminated(text)) return "skill " + std::to_string(i) + ": unterminated text";
    }
    if (std::memcmp(skill.shortname, catalogue.ShortnameIndex + i * kShortnameBytes,
                    kShortnameBytes) != 0) {
      return "skill " + std::to_string(i) + ": shortname not at its place in the index";
    }
  }
  return "";
}

}  // namespace robustness
