#include "companion/checks/roster_lines.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kFieldNames[kEntryFieldCount] = {"hp", "moves", "sense", "shortnames",
                                                       "name"};
// The field an entry's line needs for its skills to be read.
constexpr size_t kShortnamesField = 3;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A line with fields, and where the ones that matter stand (from 0).
struct TextLine {
  int number = 0;         // from 1
  std::string_view text;  // without its line end
  size_t fields = 0;
  size_t first = 0;   // where its first field starts
  size_t beyond = 0;  // where the first field beyond kEntryFieldCount starts
  size_t end = 0;     // just past its last field
};

// The lines that hold a field, at most most of them.
std::vector<TextLine> linesOf(std::string_view bytes, size_t most) {
  std::vector<TextLine> lines;
  size_t start = 0;
  for (int number = 1; start <= bytes.size() && lines.size() < most; ++number) {
    const size_t stop = std::min(bytes.find('\n', start), bytes.size());
    TextLine line{number, bytes.substr(start, stop - start)};
    for (size_t i = 0; i < line.text.size();) {
      if (isBlank(line.text[i])) {
        ++i;
        continue;
      }
      if (line.fields == 0) line.first = i;
      if (line.fields == kEntryFieldCount) line.beyond = i;
      line.fields += 1;
      while (i < line.text.size() && !isBlank(line.text[i])) ++i;
      line.end = i;
    }
    if (line.fields > 0) lines.push_back(line);
    start = stop + 1;
  }
  return lines;
}

std::string missingFields(size_t fields) {
  std::string names;
  for (size_t f = fields; f < kEntryFieldCount; ++f) {
    const char* separator = names.empty() ? "" : f + 1 == kEntryFieldCount ? " and " : ", ";
    names += std::string(separator) + kFieldNames[f];
  }
  return names;
}

std::string lineProblem(size_t fields) {
  std::string problem = "its line holds " + std::to_string(fields) +
                        " fields where an entry has 5 (hp moves sense shortnames name): ";
  if (fields < kEntryFieldCount) {
    const std::string missing = missingFields(fields);
    return problem + "the " + missing + (fields + 1 == kEntryFieldCount ? " is" : " are") +
           " missing, and skill-battle would read every field after it one place on";
  }
  return problem +
         "skill-battle would read the fields beyond the name as the next entry's (a name or a "
         "shortname string holds no blanks)";
}

// The entry on one line, read as a roster of its own; its places are moved
// to the line's, and its entry number to k.
void inspectLine(const TextLine& line, size_t k, RosterInspection& whole) {
  std::string text = "1\n" + std::string(line.text);
  // A field the line lacks is read as 0 and left out afterwards.
  for (size_t f = line.fields; f < kEntryFieldCount; ++f) text += " 0";
  RosterInspection own;
  inspectRosterText(text.data(), text.size(), own);
  const std::string label = "entry " + std::to_string(k);
  for (RosterFault fault : own.faults) {
    if (fault.where == "count" || fault.line != 2) continue;
    if (static_cast<size_t>(fault.column) > line.end) continue;  // a field added above
    fault.line = line.number;
    fault.where = label + fault.where.substr(std::strlen("entry 1"));
    whole.faults.push_back(fault);
  }
  if (line.fields != kEntryFieldCount) {
    const size_t column = line.fields < kEntryFieldCount ? line.end + 1 : line.beyond + 1;
    whole.faults.push_back(
        RosterFault{line.number, static_cast<int>(column), label, lineProblem(line.fields)});
  }
  RosterEntry entry = own.entries.empty() ? RosterEntry{} : own.entries.front();
  if (line.fields <= kShortnamesField) entry.shortnames[0] = '\0';
  if (line.fields < kEntryFieldCount) entry.name[0] = '\0';
  whole.entries.push_back(entry);
  const RosterPlace place{line.number, static_cast<int>(line.first) + 1};
  whole.entryPlaces.push_back(place);
  whole.shortnamePlaces.push_back(
      own.shortnamePlaces.empty() ? place
                                  : RosterPlace{line.number, own.shortnamePlaces.front().column});
}

}  // namespace

std::optional<RosterInspection> inspectRosterLines(std::string_view bytes,
                                                   const RosterInspection& stream) {
  // The count's line, the entries' ones, and one more to tell a count beyond
  // the bound.
  const std::vector<TextLine> lines = linesOf(bytes, kMaxLineLayoutEntries + 2);
  if (lines.empty() || lines.front().fields != 1) return std::nullopt;
  const TextLine& first = lines.front();
  const std::string_view countText = first.text.substr(first.first, first.end - first.first);
  size_t count = 0;
  const auto [stop, error] =
      std::from_chars(countText.data(), countText.data() + countText.size(), count);
  if (error != std::errc() || stop != countText.data() + countText.size() || count == 0 ||
      count > kMaxLineLayoutEntries || count >= lines.size()) {
    return std::nullopt;
  }
  bool misplaced = false;
  for (size_t k = 1; k <= count; ++k) misplaced = misplaced || lines[k].fields != kEntryFieldCount;
  if (!misplaced) return std::nullopt;

  RosterInspection whole;
  // The count's own faults (below two) are the file's as the reader finds
  // them.
  for (const RosterFault& fault : stream.faults) {
    if (fault.where == "count") whole.faults.push_back(fault);
  }
  for (size_t k = 1; k <= count; ++k) inspectLine(lines[k], k, whole);
  return whole;
}
