#include "combatants/combatants_support.h"

#include <iconv.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "catalogue/skill_table.h"

namespace combatants_test {

std::string toSjis(const std::string& utf8) {
  iconv_t converter = iconv_open("SHIFT_JIS", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no Shift_JIS iconv");
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* to = out.data();
  size_t outLeft = out.size();
  const size_t result = iconv(converter, &in, &inLeft, &to, &outLeft);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1)) throw std::runtime_error("not convertible: " + utf8);
  out.resize(out.size() - outLeft);
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "combatants-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

void resetCatalogue(int32_t count) {
  setSkillDefaults();
  std::memset(ShortnameIndex, 0, sizeof ShortnameIndex);
  skillCount = count;
}

void setText(char (&field)[kTextSize], const std::string& bytes) {
  if (bytes.size() > static_cast<size_t>(kMaxTextBytes)) throw std::length_error(bytes);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, bytes.data(), bytes.size());
}

SkillSlot slotOf(int32_t skill, int32_t kept) {
  SkillSlot slot;
  slot.skill = skill;
  slot.kept = kept;
  return slot;
}

}  // namespace combatants_test
