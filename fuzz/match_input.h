#pragma once

// How one input of the match fuzzer is cut into the two files of a run:
// everything before the first separator line is Skills.xml, everything after
// it is chara.txt. Without a separator the whole input is the catalogue and
// the roster is empty. Shared by the fuzz target and the replay test so that
// both read a saved input the same way.

#include <cstddef>
#include <string_view>

namespace match_input {

inline constexpr std::string_view kSeparator = "\n--chara--\n";

struct Parts {
  std::string_view catalogue;
  std::string_view roster;
};

inline Parts split(std::string_view input) {
  const size_t at = input.find(kSeparator);
  if (at == std::string_view::npos) return {input, {}};
  return {input.substr(0, at), input.substr(at + kSeparator.size())};
}

}  // namespace match_input
