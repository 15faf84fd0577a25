#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/japanese_text.h"
#include "companion/text/shift_jis_decoder.h"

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
  Other,        // acquisition, alchemy, naturalisation
};

inline constexpr int kEventKindCount = static_cast<int>(EventKind::Other) + 1;

// The name of a kind as the page's classes and the JSON of a later tool use.
const char* eventKindName(EventKind kind);

// One line of a turn, classified.
struct LogEvent {
  EventKind kind = EventKind::Other;
  const jp::Text* pattern = nullptr;  // the line it matched
  std::string text;                   // the whole line, UTF-8
  std::vector<std::string> texts;     // what the pattern's %s stood for, in order, UTF-8
  std::vector<int64_t> numbers;       // what its %d stood for, in order (32-bit values)
  int side = -1;      // the side the line names; -1: it names none, or could be either's
  uint64_t line = 0;  // 1-based line in the file
};

// The two sides' names as the log writes them (Shift_JIS bytes), and as
// UTF-8. A line names a side by its bytes: a name is found whole at its
// place, never by decoding the line, in which a name that ends in a lead
// byte would take the first byte of the text after it.
struct SideNames {
  std::array<std::string, 2> bytes;
  std::array<std::string, 2> utf8;
};

// How a line fared against the lines a turn can hold.
enum class EventFit {
  Fits,       // event holds it
  NoLine,     // no line of a turn looks like it
  BadNumber,  // it looks like one, with a number skill-battle does not write
};

struct EventReading {
  EventFit fit = EventFit::NoLine;
  LogEvent event;
  std::string badNumber;  // the number's text, for BadNumber
};

// Classifies one event line (Shift_JIS bytes, without its line end) against
// every line a turn can hold. A number must be written as %d writes a
// 32-bit value (no sign but a minus, no leading zero); a skill's name may
// hold at most 99 bytes, an element's text 2.
EventReading readEvent(std::string_view bytes, const SideNames& names, uint64_t line,
                       ShiftJisDecoder& decoder);

// Reads the integer that %d writes for a 32-bit value, the whole of text:
// "0", or an optional minus and digits without a leading zero, within 32
// bits.
bool writtenInteger(std::string_view text, int64_t& value);
