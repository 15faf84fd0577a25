// Bytes -> a whole run: the input is cut into Skills.xml and chara.txt (see
// match_input.h), both are written into a temporary folder made once per
// process, and one match is played there with a fixed seed.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <xercesc/util/PlatformUtils.hpp>

#include "battle/match.h"
#include "match_input.h"

namespace {

constexpr uint32_t kSeed = 12345;

std::string& folder() {
  static std::string path;
  return path;
}

void removeFolder() {
  std::error_code ignored;
  if (!folder().empty()) std::filesystem::remove_all(folder(), ignored);
}

void writeFile(const std::string& path, std::string_view bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
    std::abort();
  if (std::fclose(out) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-match-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  folder() = pattern;
  std::atexit(removeFolder);
  // Keeps the XML library initialised between inputs (the catalogue reader
  // initialises and terminates it around each parse; the library counts
  // these), so that an input does not pay for starting it.
  xercesc::XMLPlatformUtils::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const match_input::Parts parts =
      match_input::split(std::string_view(reinterpret_cast<const char*>(data), size));
  writeFile(folder() + "/Skills.xml", parts.catalogue);
  writeFile(folder() + "/chara.txt", parts.roster);
  std::remove((folder() + "/resultia.txt").c_str());
  const int status = runBattle(kSeed, folder());
  if (status != 0 && status != 1) __builtin_trap();
  return 0;
}
