#include "companion/logs/log_events.h"

#include <cstdint>
#include <limits>

#include "catalogue/limits.h"

namespace {

// What a pattern's %s stands for: the name of a side, found whole among the
// two; a skill's name, any text of at most kMaxTextBytes; an element's
// name or a two-byte token of an alchemy field, at most kShortnameBytes.
enum class Role : char { Side = 'n', Skill = 's', Element = 'e' };

struct EventPattern {
  const jp::Text* text;
  EventKind kind;
  const char* roles;  // one Role per %s, in order
};

// Every line a turn can hold besides its header and result line. The order
// matters where one pattern also fits another's lines: the naturalisation
// line ("%sの%sパネルを白パネルに変えた。") also fits the alchemy line
// ("%sパネルを%sに変えた。"), so it comes first.
constexpr EventPattern kEventPatterns[] = {
    {&jp::kUseLine, EventKind::Use, "ns"},
    {&jp::kRemainingRightsLine, EventKind::Use, ""},
    {&jp::kDamageLine, EventKind::Damage, "n"},
    {&jp::kResistedLine, EventKind::Resist, "n"},
    {&jp::kCuredLine, EventKind::Cure, ""},
    {&jp::kHastedLine, EventKind::BuffDebuff, "n"},
    {&jp::kFullyRecoveredLine, EventKind::BuffDebuff, "n"},
    {&jp::kReflectionLine, EventKind::BuffDebuff, "n"},
    {&jp::kConfusedLine, EventKind::BuffDebuff, "n"},
    {&jp::kDisruptedLine, EventKind::BuffDebuff, "n"},
    {&jp::kEnvenomedLine, EventKind::BuffDebuff, "ns"},
    {&jp::kKeptLine, EventKind::Maintenance, ""},
    {&jp::kNotEnoughRights, EventKind::Maintenance, "s"},
    {&jp::kReleasedForRights, EventKind::Maintenance, "ns"},
    {&jp::kDispelledLine, EventKind::Maintenance, ""},
    {&jp::kNothingKeptLine, EventKind::Maintenance, ""},
    {&jp::kPitfallLine, EventKind::PitfallTax, "n"},
    {&jp::kTaxGainLine, EventKind::PitfallTax, "n"},
    {&jp::kTaxLossLine, EventKind::PitfallTax, "n"},
    {&jp::kPoisonLine, EventKind::Poison, "n"},
    {&jp::kNaturalisedLine, EventKind::Other, "ne"},
    {&jp::kNoPanelLine, EventKind::Other, "e"},
    {&jp::kAcquiredLine, EventKind::Other, "ns"},
    {&jp::kNoOtherPanelLine, EventKind::Other, "e"},
    {&jp::kConvertedLine, EventKind::Other, "ee"},
};

// Event lines hold at most two names of at most 99 Shift_JIS bytes each; a
// longer line is no pattern's, and matching it would only cost time.
constexpr size_t kMaxEventLineBytes = 1024;

// The pieces of a line that one pattern's conversions stood for.
struct Captures {
  std::vector<std::string_view> texts;
  std::vector<std::string_view> numbers;
  int side = -1;
};

size_t textBound(Role role) {
  return role == Role::Element ? static_cast<size_t>(kShortnameBytes)
                               : static_cast<size_t>(kMaxTextBytes);
}

// Matches line against the Shift_JIS pattern (its line feeds left out);
// roles gives the %s conversions still to come. Every literal is compared
// as bytes at its place: the text of a %s ends where the literal after it
// occurs, and the last literal is found at the end of the line.
bool fits(std::string_view pattern, std::string_view line, const char* roles,
          const SideNames& names, Captures& out) {
  while (!pattern.empty()) {
    if (pattern.size() >= 2 && pattern[0] == '%' && pattern[1] == 's') {
      const Role role = static_cast<Role>(*roles);
      const std::string_view rest = pattern.substr(2);
      if (role == Role::Side) {
        // Both names are tried; a line that fits with either names no side
        // for certain.
        bool found = false;
        Captures first;
        for (int side = 0; side < 2; ++side) {
          const std::string& name = names.bytes[side];
          if (line.substr(0, name.size()) != name) continue;
          Captures attempt = out;
          attempt.texts.push_back(line.substr(0, name.size()));
          if (!fits(rest, line.substr(name.size()), roles + 1, names, attempt)) continue;
          if (found) {
            first.side = -1;
            break;
          }
          found = true;
          first = std::move(attempt);
          first.side = side;
          if (names.bytes[0] == names.bytes[1]) {
            first.side = -1;
            break;
          }
        }
        if (found) out = std::move(first);
        return found;
      }
      const size_t bound = textBound(role);
      std::string_view literal = rest.substr(0, rest.find('%'));
      const bool last = literal.size() == rest.size();
      auto tryLength = [&](size_t length) {
        if (length > bound) return false;
        Captures attempt = out;
        attempt.texts.push_back(line.substr(0, length));
        if (!fits(rest.substr(literal.size()), line.substr(length + literal.size()), roles + 1,
                  names, attempt)) {
          return false;
        }
        out = std::move(attempt);
        return true;
      };
      if (last) {
        // Nothing but the literal follows: the text is what precedes it.
        return line.size() >= literal.size() &&
               line.substr(line.size() - literal.size()) == literal &&
               tryLength(line.size() - literal.size());
      }
      for (size_t at = line.find(literal); at != std::string_view::npos && at <= bound;
           at = line.find(literal, at + 1)) {
        if (tryLength(at)) return true;
      }
      return false;
    }
    if (pattern.size() >= 2 && pattern[0] == '%' && pattern[1] == 'd') {
      size_t length = (!line.empty() && line[0] == '-') ? 1 : 0;
      const size_t digitsFrom = length;
      while (length < line.size() && line[length] >= '0' && line[length] <= '9') ++length;
      if (length == digitsFrom) return false;
      out.numbers.push_back(line.substr(0, length));
      pattern.remove_prefix(2);
      line.remove_prefix(length);
      continue;
    }
    if (line.empty() || line[0] != pattern[0]) return false;
    pattern.remove_prefix(1);
    line.remove_prefix(1);
  }
  return line.empty();
}

// The pattern without its line feeds, which the line does not hold.
std::string_view withoutLineFeeds(const char* text) {
  std::string_view pattern(text);
  while (!pattern.empty() && pattern.back() == '\n') pattern.remove_suffix(1);
  return pattern;
}

// The line as UTF-8: the readable spelling of the pattern's literals, each
// captured text decoded on its own, the numbers as they are.
std::string lineText(const jp::Text& pattern, const Captures& captures, const SideNames& names,
                     ShiftJisDecoder& decoder, std::vector<std::string>& texts) {
  std::string_view readable = withoutLineFeeds(pattern.readable);
  std::string text;
  size_t nextText = 0;
  size_t nextNumber = 0;
  while (!readable.empty()) {
    const size_t at = readable.find('%');
    text += readable.substr(0, at);
    if (at == std::string_view::npos) break;
    if (readable[at + 1] == 's') {
      const std::string_view bytes = captures.texts[nextText++];
      // The sides' names are decoded once, when their status blocks are read.
      std::string decoded = bytes == names.bytes[0]   ? names.utf8[0]
                            : bytes == names.bytes[1] ? names.utf8[1]
                                                      : decoder.decode(bytes);
      text += decoded;
      texts.push_back(std::move(decoded));
    } else {
      text += captures.numbers[nextNumber++];
    }
    readable.remove_prefix(at + 2);
  }
  return text;
}

}  // namespace

bool writtenInteger(std::string_view text, int64_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 10) return false;
  if (digits[0] == '0' && (digits.size() > 1 || negative)) return false;
  int64_t magnitude = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
  }
  value = negative ? -magnitude : magnitude;
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

const char* eventKindName(EventKind kind) {
  switch (kind) {
    case EventKind::Use:
      return "use";
    case EventKind::Damage:
      return "damage";
    case EventKind::Resist:
      return "resist";
    case EventKind::Cure:
      return "cure";
    case EventKind::BuffDebuff:
      return "buff";
    case EventKind::Maintenance:
      return "maintenance";
    case EventKind::PitfallTax:
      return "pitfall-tax";
    case EventKind::Poison:
      return "poison";
    case EventKind::Other:
      break;
  }
  return "other";
}

EventReading readEvent(std::string_view bytes, const SideNames& names, uint64_t line,
                       ShiftJisDecoder& decoder) {
  EventReading reading;
  if (bytes.size() > kMaxEventLineBytes) return reading;
  for (const EventPattern& candidate : kEventPatterns) {
    Captures captures;
    if (!fits(withoutLineFeeds(candidate.text->sjis), bytes, candidate.roles, names, captures)) {
      continue;
    }
    std::vector<int64_t> numbers;
    for (const std::string_view number : captures.numbers) {
      int64_t value = 0;
      if (!writtenInteger(number, value)) {
        // A later pattern may still fit with numbers that are written so.
        if (reading.fit == EventFit::NoLine) {
          reading.fit = EventFit::BadNumber;
          reading.badNumber = std::string(number);
        }
        numbers.clear();
        break;
      }
      numbers.push_back(value);
    }
    if (numbers.size() != captures.numbers.size()) continue;
    reading.fit = EventFit::Fits;
    reading.badNumber.clear();
    LogEvent& event = reading.event;
    event.kind = candidate.kind;
    event.pattern = candidate.text;
    event.numbers = std::move(numbers);
    event.side = captures.side;
    event.line = line;
    event.text = lineText(*candidate.text, captures, names, decoder, event.texts);
    return reading;
  }
  return reading;
}
