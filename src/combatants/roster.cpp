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
  int line = 0;  // line the token stands on, from 1
};

// Splits the text into tokens and keeps count of lines. A line ends at LF,
// so CR LF ends are counted once and the CR is a separator like any other.
struct Tokenizer {
  const char* next;
  const char* end;
  int line = 1;
  int lastLine = 1;  // line of the last token taken, for "the file ends" messages

  bool take(Token& token) {
    while (next < end && isSeparator(static_cast<unsigned char>(*next))) {
      if (*next == '\n') ++line;
      ++next;
    }
    if (next == end) return false;
    token.bytes = next;
    token.line = line;
    while (next < end && !isSeparator(static_cast<unsigned char>(*next))) ++next;
    token.length = static_cast<size_t>(next - token.bytes);
    lastLine = line;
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

// Builds the one-line messages of a malformed roster.
struct Reporter {
  const std::string& file;
  std::string& error;

  RosterStatus fault(int line, const std::string& where, const std::string& problem) {
    error = file + ": line " + std::to_string(line) + ", " + where + ": " + problem;
    return RosterStatus::Malformed;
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

}  // namespace

RosterStatus parseRoster(const char* data, size_t size, const std::string& displayName,
                         Roster& roster, std::string& error) {
  roster.clear();
  error.clear();
  Reporter report{displayName, error};
  Tokenizer tokens{data, data + size};
  Token token;

  if (!tokens.take(token)) {
    return report.fault(tokens.lastLine, "count", "missing, the file holds no tokens");
  }
  int32_t count = 0;
  const NumberResult countResult = parseNumber(token, count);
  if (countResult != NumberResult::Ok) {
    return report.fault(token.line, "count", Reporter::numberProblem(countResult, token));
  }
  if (count < kMinRosterCount) {
    return report.fault(token.line, "count",
                        std::to_string(count) + " is below " + std::to_string(kMinRosterCount) +
                            ", a match needs two characters");
  }

  // Entries are added as they are read, never reserved by the count: the
  // count is only a claim until the entries are there.
  Roster entries;
  for (int64_t k = 0; k < count; ++k) {
    const size_t entryNumber = static_cast<size_t>(k) + 1;
    RosterEntry entry{};
    for (Field field : kEntryFields) {
      if (!tokens.take(token)) {
        return report.fault(tokens.lastLine, Reporter::entryField(entryNumber, field),
                            "missing, the file ends after " + std::to_string(entries.size()) +
                                " complete entries of the " + std::to_string(count) +
                                " the count says");
      }
      const std::string where = Reporter::entryField(entryNumber, field);
      if (field == Field::Shortnames || field == Field::Name) {
        if (token.length > static_cast<size_t>(kMaxTextBytes)) {
          return report.fault(token.line, where,
                              std::to_string(token.length) + " bytes, longer than " +
                                  std::to_string(kMaxTextBytes));
        }
        if (std::memchr(token.bytes, '\0', token.length) != nullptr) {
          return report.fault(token.line, where, quoted(token) + " holds a zero byte");
        }
        char* target = field == Field::Shortnames ? entry.shortnames : entry.name;
        std::memcpy(target, token.bytes, token.length);
        target[token.length] = '\0';
        continue;
      }
      int32_t value = 0;
      const NumberResult result = parseNumber(token, value);
      if (result != NumberResult::Ok) {
        return report.fault(token.line, where, Reporter::numberProblem(result, token));
      }
      if (field == Field::Sense && value > kMaxSense) {
        return report.fault(
            token.line, where,
            std::to_string(value) + " is above the largest sense " + std::to_string(kMaxSense));
      }
      if (field == Field::Hp) entry.hp = value;
      if (field == Field::Moves) entry.moves = value;
      if (field == Field::Sense) entry.sense = value;
    }
    entries.push_back(entry);
  }
  roster = std::move(entries);
  return RosterStatus::Loaded;
}

RosterStatus loadRoster(const std::string& path, Roster& roster, std::string& error) {
  roster.clear();
  error.clear();
  // Messages name the file as the players know it, without the folder.
  const size_t slash = path.find_last_of('/');
  const std::string displayName = slash == std::string::npos ? path : path.substr(slash + 1);

  std::string text;
  switch (readWholeFile(path, kMaxInputFileBytes, text).status) {
    case FileReadStatus::Read:
      break;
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
  return parseRoster(text.data(), text.size(), displayName, roster, error);
}
