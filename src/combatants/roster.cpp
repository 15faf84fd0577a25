#include "combatants/roster.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "catalogue/whole_file.h"

namespace {

// A token quoted in a message shows at most this many bytes.
constexpr size_t kQuotedTokenBytes = 40;

// The five fields of an entry, in file order.
enum class Field { Hp, Moves, Sense, Shortnames, Name };
constexpr Field kEntryFields[] = {Field::Hp, Field::Moves, Field::Sense, Field::Shortnames,
                                  Field::Name};

const char* fieldName(Field field) {
  switch (field) {
    case Field::Hp:
      return "hp";
    case Field::Moves:
      return "moves";
    case Field::Sense:
      return "sense";
    case Field::Shortnames:
      return "shortnames";
    case Field::Name:
      return "name";
  }
  return "?";
}

// The separators of "%d" and "%s": blanks, tabs and line ends.
bool isSeparator(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' ||
         byte == '\f';
}

struct Token {
  const char* bytes = nullptr;
  size_t length = 0;
  int line = 0;    // line the token stands on, from 1
  int column = 0;  // byte of the line it starts at, from 1
};

// Splits the text into tokens and keeps count of lines. A line ends at LF,
// so CR LF ends are counted once and the CR is a separator like any other.
struct Tokenizer {
  const char* next;
  const char* end;
  const char* lineStart = next;
  int line = 1;
  int lastLine = 1;    // line of the last token taken, for "the file ends" messages
  int lastColumn = 1;  // column just past it

  bool take(Token& token) {
    while (next < end && isSeparator(static_cast<unsigned char>(*next))) {
      if (*next == '\n') {
        ++line;
        lineStart = next + 1;
      }
      ++next;
    }
    if (next == end) return false;
    token.bytes = next;
    token.line = line;
    token.column = static_cast<int>(next - lineStart) + 1;
    while (next < end && !isSeparator(static_cast<unsigned char>(*next))) ++next;
    token.length = static_cast<size_t>(next - token.bytes);
    lastLine = line;
    lastColumn = static_cast<int>(next - lineStart) + 1;
    return true;
  }
};

// The token as a message shows it: printable ASCII as is, every other byte
// as \xNN, cut after kQuotedTokenBytes bytes.
std::string quoted(const Token& token) {
  std::string text = "\"";
  const size_t shown = token.length < kQuotedTokenBytes ? token.length : kQuotedTokenBytes;
  for (size_t i = 0; i < shown; ++i) {
    const unsigned char byte = static_cast<unsigned char>(token.bytes[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      text += escape;
    }
  }
  if (shown < token.length) text += "...";
  return text + "\"";
}

enum class NumberResult { Ok, NotANumber, OutOfRange };

// An optional sign and one or more decimal digits, the whole token, within
// 32 bits.
NumberResult parseNumber(const Token& token, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (token.bytes[0] == '+' || token.bytes[0] == '-') {
    negative = token.bytes[0] == '-';
    i = 1;
  }
  if (i == token.length) return NumberResult::NotANumber;
  // Accumulated toward the limit of the sign, in 64 bits; the bound on the
  // magnitude stops the loop from overflowing on long digit runs.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  bool tooLarge = false;
  for (; i < token.length; ++i) {
    const char digit = token.bytes[i];
    if (digit < '0' || digit > '9') return NumberResult::NotANumber;
    if (!tooLarge) {
      magnitude = magnitude * 10 + (digit - '0');
      if (magnitude > limit) tooLarge = true;
    }
  }
  if (tooLarge) return NumberResult::OutOfRange;
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return NumberResult::Ok;
}

// Builds the one-line messages of a malformed roster; for a checking read,
// records every fault instead.
struct Reporter {
  const std::string& file;
  std::string& error;
  RosterInspection* inspection = nullptr;

  // True when the reading stops here: at the first fault, unless it is a
  // checking read.
  bool stops(int line, int column, const std::string& where, const std::string& problem) {
    if (inspection != nullptr) {
      inspection->faults.push_back(RosterFault{line, column, where, problem});
      return false;
    }
    error = file + ": line " + std::to_string(line) + ", " + where + ": " + problem;
    return true;
  }
  bool stops(const Token& token, const std::string& where, const std::string& problem) {
    return stops(token.line, token.column, where, problem);
  }

  static std::string entryField(size_t entry, Field field) {
    return "entry " + std::to_string(entry) + ", field " + fieldName(field);
  }

  static std::string numberProblem(NumberResult result, const Token& token) {
    if (result == NumberResult::OutOfRange) {
      return quoted(token) + " is out of range (a number must fit 32 bits)";
    }
    return quoted(token) + " is not a number";
  }
};

// Reads the count and the entries. A fault that leaves the place of every
// later token as it is (a token's place never depends on what the tokens
// before it say) lets a checking read go on, with that field left at zero;
// a count that is no number and a file that ends early end every reading.
RosterStatus readRoster(const char* data, size_t size, Reporter& report, Roster& roster) {
  Tokenizer tokens{data, data + size};
  Token token;

  if (!tokens.take(token)) {
    report.stops(tokens.lastLine, 1, "count", "missing, the file holds no tokens");
    return RosterStatus::Malformed;
  }
  int32_t count = 0;
  const NumberResult countResult = parseNumber(token, count);
  if (countResult != NumberResult::Ok) {
    report.stops(token, "count", Reporter::numberProblem(countResult, token));
    return RosterStatus::Malformed;
  }
  if (count < kMinRosterCount &&
      report.stops(token, "count",
                   std::to_string(count) + " is below " + std::to_string(kMinRosterCount) +
                       ", a match needs two characters")) {
    return RosterStatus::Malformed;
  }

  // Entries are added as they are read, never reserved by the count: the
  // count is only a claim until the entries are there.
  Roster entries;
  for (int64_t k = 0; k < count; ++k) {
    const size_t entryNumber = static_cast<size_t>(k) + 1;
    RosterEntry entry{};
    for (Field field : kEntryFields) {
      if (!tokens.take(token)) {
        report.stops(tokens.lastLine, tokens.lastColumn, Reporter::entryField(entryNumber, field),
                     "missing, the file ends after " + std::to_string(entries.size()) +
                         " complete entries of the " + std::to_string(count) + " the count says");
        roster = std::move(entries);
        return RosterStatus::Malformed;
      }
      if (report.inspection != nullptr && field == Field::Hp) {
        report.inspection->entryPlaces.push_back({token.line, token.column});
      }
      if (report.inspection != nullptr && field == Field::Shortnames) {
        report.inspection->shortnamePlaces.push_back({token.line, token.column});
      }
      const std::string where = Reporter::entryField(entryNumber, field);
      if (field == Field::Shortnames || field == Field::Name) {
        if (token.length > static_cast<size_t>(kMaxTextBytes)) {
          if (report.stops(token, where,
                           std::to_string(token.length) + " bytes, longer than " +
                               std::to_string(kMaxTextBytes))) {
            return RosterStatus::Malformed;
          }
          continue;
        }
        if (std::memchr(token.bytes, '\0', token.length) != nullptr) {
          if (report.stops(token, where, quoted(token) + " holds a zero byte")) {
            return RosterStatus::Malformed;
          }
          continue;
        }
        char* target = field == Field::Shortnames ? entry.shortnames : entry.name;
        std::memcpy(target, token.bytes, token.length);
        target[token.length] = '\0';
        continue;
      }
      int32_t value = 0;
      const NumberResult result = parseNumber(token, value);
      if (result != NumberResult::Ok) {
        if (report.stops(token, where, Reporter::numberProblem(result, token))) {
          return RosterStatus::Malformed;
        }
        continue;
      }
      if (field == Field::Sense && value > kMaxSense) {
        if (report.stops(token, where,
                         std::to_string(value) + " is above the largest sense " +
                             std::to_string(kMaxSense))) {
          return RosterStatus::Malformed;
        }
        continue;
      }
      if (field == Field::Hp) entry.hp = value;
      if (field == Field::Moves) entry.moves = value;
      if (field == Field::Sense) entry.sense = value;
    }
    entries.push_back(entry);
  }
  roster = std::move(entries);
  const bool faulty = report.inspection != nullptr && !report.inspection->faults.empty();
  return faulty ? RosterStatus::Malformed : RosterStatus::Loaded;
}

// Messages name the file as the players know it, without the folder.
std::string displayNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's bytes, or the status and message of a file that cannot be read.
RosterStatus readRosterFile(const std::string& path, std::string& text, std::string& error) {
  const std::string displayName = displayNameOf(path);
  switch (readWholeFile(path, kMaxInputFileBytes, text).status) {
    case FileReadStatus::Read:
      return RosterStatus::Loaded;
    case FileReadStatus::CannotOpen:
      error = displayName + ": cannot be opened";
      return RosterStatus::NotFound;
    case FileReadStatus::CannotRead:
      error = displayName + ": cannot be read";
      return RosterStatus::NotFound;
    case FileReadStatus::TooLarge:
      error = displayName + ": larger than " + std::to_string(kMaxInputFileBytes) + " bytes";
      return RosterStatus::Malformed;
  }
  return RosterStatus::Malformed;
}

}  // namespace

RosterStatus parseRoster(const char* data, size_t size, const std::string& displayName,
                         Roster& roster, std::string& error) {
  roster.clear();
  error.clear();
  Reporter report{displayName, error};
  const RosterStatus status = readRoster(data, size, report, roster);
  if (status != RosterStatus::Loaded) roster.clear();
  return status;
}

RosterStatus loadRoster(const std::string& path, Roster& roster, std::string& error) {
  std::string text;
  return loadRoster(path, roster, error, text);
}

RosterStatus loadRoster(const std::string& path, Roster& roster, std::string& error,
                        std::string& text) {
  roster.clear();
  error.clear();
  const RosterStatus status = readRosterFile(path, text, error);
  if (status != RosterStatus::Loaded) return status;
  return parseRoster(text.data(), text.size(), displayNameOf(path), roster, error);
}

void inspectRoster(const std::string& path, RosterInspection& inspection) {
  inspection = RosterInspection{};
  std::string text;
  std::string error;
  if (readRosterFile(path, text, error) != RosterStatus::Loaded) {
    // The message without its file name, which the checker puts first.
    const std::string name = displayNameOf(path) + ": ";
    inspection.faults.push_back(RosterFault{0, 0, "", error.substr(name.size())});
    return;
  }
  inspectRosterText(text.data(), text.size(), inspection);
}

void inspectRosterText(const char* data, size_t size, RosterInspection& inspection) {
  inspection = RosterInspection{};
  const std::string unnamed;
  std::string error;
  Reporter report{unnamed, error, &inspection};
  readRoster(data, size, report, inspection.entries);
}
