#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/japanese_text.h"

// What an event line of a turn is about; the page colours each kind.
enum class EventKind {
  Use,          // use announcement and the rights left
  Damage,       // damage dealt
  Resist,       // damage resisted by a maintained protection
  Cure,         // hit points restored
  BuffDebuff,   // buff and debuff keys, the mirror at work
  Maintenance,  // a skill maintained, released for a right, or dispelled
  PitfallTax,   // the triggers of maintained pitfall and tax
  Poison,       // poison at the end of the turn
  Other,        // acquisition, alchemy, naturalisation, anything unknown
};

inline constexpr int kEventKindCount = static_cast<int>(EventKind::Other) + 1;

// The name of a kind as the page's classes and the JSON of a later tool use.
const char* eventKindName(EventKind kind);

// One line of a turn, classified.
struct LogEvent {
  EventKind kind = EventKind::Other;
  const jp::Text* pattern = nullptr;  // the line it matched; null for an unknown line
  std::string text;                   // the whole line, UTF-8
  std::vector<std::string> texts;     // what the pattern's %s stood for, in order
  std::vector<int64_t> numbers;       // what its %d stood for, in order
  uint64_t line = 0;                  // 1-based line in the file
};

// Classifies one UTF-8 event line against every line a turn can hold.
LogEvent classifyEvent(std::string text, uint64_t line);

// Matches a UTF-8 line against a printf-style pattern of %s (any text,
// possibly empty) and %d (an optional minus and digits) and collects the
// pieces. The pattern may end in a line feed, which the line does not hold.
bool matchPattern(std::string_view pattern, std::string_view line, std::vector<std::string>& texts,
                  std::vector<int64_t>& numbers);
