#include "companion/text/field_suggestion.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "catalogue/skill_fields.h"

namespace {

constexpr size_t longestFieldName() {
  size_t longest = std::char_traits<char>::length(kSkillElement);
  for (const SkillField& field : kSkillFields) {
    longest = std::max(longest, std::char_traits<char>::length(field.name));
  }
  return longest;
}

// A name longer than this is never near enough to a field name.
constexpr size_t kLongestFieldName = longestFieldName();

}  // namespace

size_t editDistance(std::string_view a, std::string_view b) {
  // One row of the table at a time: row[j] is the distance between the
  // first i bytes of a and the first j bytes of b.
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string nearestFieldName(std::string_view name) {
  if (name.size() > kLongestFieldName + kMaxSuggestionDistance) return std::string();
  std::string best;
  size_t bestDistance = kMaxSuggestionDistance + 1;
  const auto consider = [&](std::string_view candidate) {
    const size_t distance = editDistance(name, candidate);
    if (distance < bestDistance && distance < name.size()) {
      best = candidate;
      bestDistance = distance;
    }
  };
  consider(kSkillElement);
  for (const SkillField& field : kSkillFields) consider(field.name);
  return best;
}
