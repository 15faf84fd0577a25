#pragma once

#include <optional>
#include <string_view>

#include "combatants/roster.h"

// skill-battle reads chara.txt as a run of fields, across line ends: an
// entry whose line lacks a field (a name left out) takes the next line's hp
// for its name, and every entry after it is read one field on, each with
// faults of its own. A roster is written one entry a line, so read line by
// line the same file has one fault, on the line that holds it.

// The number of fields of an entry: hp moves sense shortnames name.
inline constexpr size_t kEntryFieldCount = 5;

// The most entries read one a line: far more than a roster written by hand
// holds, and few enough that reading every line as a roster of its own
// stays small beside the file. A longer roster keeps the reader's faults.
inline constexpr size_t kMaxLineLayoutEntries = 100000;

// The roster read one entry a line, when the file is laid out so (the count
// alone on its first line with any text, then a line for each entry it
// counts) and some entry's line holds more or fewer than kEntryFieldCount
// fields; nothing otherwise. That line's fault is one fault of the entry
// (where "entry K"), at the line's end for a missing field and at the first
// field too many; the lines' other faults are found as on a line of their
// own, at their places in the file, and the count's faults are stream's
// (the reader's inspection of the whole file). Fields a line lacks are left
// empty. Nothing either for a count beyond kMaxLineLayoutEntries.
std::optional<RosterInspection> inspectRosterLines(std::string_view bytes,
                                                   const RosterInspection& stream);
