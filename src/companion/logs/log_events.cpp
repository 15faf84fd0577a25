#include "companion/logs/log_events.h"

#include <charconv>

namespace {

struct EventPattern {
  const jp::Text* text;
  EventKind kind;
};

// Every line a turn can hold besides its header and result line. The order
// matters where one pattern also fits another's lines: the naturalisation
// line ("%sの%sパネルを白パネルに変えた。") also fits the alchemy line
// ("%sパネルを%sに変えた。"), so it comes first.
constexpr EventPattern kEventPatterns[] = {
    {&jp::kUseLine, EventKind::Use},
    {&jp::kRemainingRightsLine, EventKind::Use},
    {&jp::kDamageLine, EventKind::Damage},
    {&jp::kResistedLine, EventKind::Resist},
    {&jp::kCuredLine, EventKind::Cure},
    {&jp::kHastedLine, EventKind::BuffDebuff},
    {&jp::kFullyRecoveredLine, EventKind::BuffDebuff},
    {&jp::kReflectionLine, EventKind::BuffDebuff},
    {&jp::kConfusedLine, EventKind::BuffDebuff},
    {&jp::kDisruptedLine, EventKind::BuffDebuff},
    {&jp::kEnvenomedLine, EventKind::BuffDebuff},
    {&jp::kKeptLine, EventKind::Maintenance},
    {&jp::kNotEnoughRights, EventKind::Maintenance},
    {&jp::kReleasedForRights, EventKind::Maintenance},
    {&jp::kDispelledLine, EventKind::Maintenance},
    {&jp::kNothingKeptLine, EventKind::Maintenance},
    {&jp::kPitfallLine, EventKind::PitfallTax},
    {&jp::kTaxGainLine, EventKind::PitfallTax},
    {&jp::kTaxLossLine, EventKind::PitfallTax},
    {&jp::kPoisonLine, EventKind::Poison},
    {&jp::kNaturalisedLine, EventKind::Other},
    {&jp::kNoPanelLine, EventKind::Other},
    {&jp::kAcquiredLine, EventKind::Other},
    {&jp::kNoOtherPanelLine, EventKind::Other},
    {&jp::kConvertedLine, EventKind::Other},
};

// Event lines hold at most two names of at most 99 Shift_JIS bytes each; a
// longer line is no pattern's, and matching it would only cost time.
constexpr size_t kMaxEventLineBytes = 1024;

bool matchFrom(std::string_view pattern, std::string_view line, std::vector<std::string>& texts,
               std::vector<int64_t>& numbers) {
  while (!pattern.empty()) {
    if (pattern.size() >= 2 && pattern[0] == '%' && pattern[1] == 's') {
      const std::string_view rest = pattern.substr(2);
      // The piece ends where the literal text after it occurs: only those
      // places are tried, so a line costs little however long its names.
      std::string_view literal = rest.substr(0, rest.find('%'));
      const bool last = literal.size() == rest.size();
      while (!literal.empty() && literal.back() == '\n') literal.remove_suffix(1);
      auto tryLength = [&](size_t length) {
        const size_t keptTexts = texts.size();
        const size_t keptNumbers = numbers.size();
        texts.emplace_back(line.substr(0, length));
        if (matchFrom(rest, line.substr(length), texts, numbers)) return true;
        texts.resize(keptTexts);
        numbers.resize(keptNumbers);
        return false;
      };
      if (last) {
        // Nothing but the literal follows: the piece is what precedes it.
        return line.size() >= literal.size() &&
               line.substr(line.size() - literal.size()) == literal &&
               tryLength(line.size() - literal.size());
      }
      if (literal.empty()) {
        for (size_t length = 0; length <= line.size(); ++length) {
          if (tryLength(length)) return true;
        }
        return false;
      }
      for (size_t at = line.find(literal); at != std::string_view::npos;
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
      int64_t value = 0;
      const auto parsed = std::from_chars(line.data(), line.data() + length, value);
      if (parsed.ec != std::errc()) return false;
      numbers.push_back(value);
      pattern.remove_prefix(2);
      line.remove_prefix(length);
      continue;
    }
    if (pattern == "\n" || pattern == "\n\n") return line.empty();
    if (line.empty() || line[0] != pattern[0]) return false;
    pattern.remove_prefix(1);
    line.remove_prefix(1);
  }
  return line.empty();
}

}  // namespace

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

bool matchPattern(std::string_view pattern, std::string_view line, std::vector<std::string>& texts,
                  std::vector<int64_t>& numbers) {
  texts.clear();
  numbers.clear();
  if (line.size() > kMaxEventLineBytes) return false;
  if (matchFrom(pattern, line, texts, numbers)) return true;
  texts.clear();
  numbers.clear();
  return false;
}

LogEvent classifyEvent(std::string text, uint64_t line) {
  LogEvent event;
  event.line = line;
  for (const EventPattern& candidate : kEventPatterns) {
    if (matchPattern(candidate.text->readable, text, event.texts, event.numbers)) {
      event.kind = candidate.kind;
      event.pattern = candidate.text;
      break;
    }
  }
  event.text = std::move(text);
  return event;
}
