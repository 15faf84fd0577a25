#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/limits.h"

// The largest sense (panel rows) a character may have. Far more rows than
// any real character needs, and few enough that a grid stays small. A
// negative sense is accepted and gives a character without rows.
inline constexpr int32_t kMaxSense = 1000;

// A match is fought between the first two characters of the roster.
inline constexpr int32_t kMinRosterCount = 2;

// One character of chara.txt.
struct RosterEntry {
  int32_t hp;                  // starting and maximum hit points
  int32_t moves;               // action rights at each turn start
  int32_t sense;               // panel rows
  char shortnames[kTextSize];  // the character's skills, shortnames concatenated
  char name[kTextSize];
};

using Roster = std::vector<RosterEntry>;

enum class RosterStatus { Loaded, NotFound, Malformed };

// Reads and checks the whole of chara.txt at path: a count of at least 2,
// then that many entries of hp, moves, sense, shortname string and name,
// all separated by any run of blanks, tabs and line ends (LF or CR LF).
// Whatever follows the last counted entry is not read.
//
// Numbers are an optional sign and decimal digits, and must fit 32 bits; a
// token such as "12abc" is not a number. Texts hold 1 to 99 bytes and no
// zero byte. The roster grows entry by entry, so a count far beyond the
// entries present costs nothing before it is found short.
//
// NotFound: the file cannot be opened or read. Malformed: error holds one
// line naming the file, the line, the entry (from 1) and the field; or, for
// a file larger than kMaxInputFileBytes (a device or FIFO that goes on past
// it too), "chara.txt: larger than N bytes". On
// anything but Loaded the roster is left empty.
RosterStatus loadRoster(const std::string& path, Roster& roster, std::string& error);

// The same, leaving in text what was read of the file and parsed (empty
// when it could not be read whole).
RosterStatus loadRoster(const std::string& path, Roster& roster, std::string& error,
                        std::string& text);

// The same on text already in memory; displayName names it in messages.
RosterStatus parseRoster(const char* data, size_t size, const std::string& displayName,
                         Roster& roster, std::string& error);

// A fault of chara.txt as a checker reports it: where in the file (line and
// column from 1; 0 for a fault of the whole file), the part of the roster
// ("count", "entry 2, field moves"; empty for the whole file) and what is
// wrong, as loadRoster words it.
struct RosterFault {
  int line = 0;
  int column = 0;
  std::string where;
  std::string problem;
};

struct RosterPlace {
  int line = 0;
  int column = 0;
};

// What a checking read of chara.txt found: the entries it read (a field
// with a fault left at zero or empty), every fault in file order, and where
// each entry and its shortname string stand.
struct RosterInspection {
  Roster entries;
  std::vector<RosterFault> faults;
  std::vector<RosterPlace> entryPlaces;
  std::vector<RosterPlace> shortnamePlaces;
};

// Reads chara.txt at path as loadRoster does, but goes on past a faulty
// field: its token still stands where it stands, so every later fault is
// found where it is. A count that is no number and a file that ends before
// the entries the count says end the reading; a count below 2 does not (the
// entries it counts are read). No fault at all: loadRoster loads the file.
void inspectRoster(const std::string& path, RosterInspection& inspection);

// The same on text already in memory.
void inspectRosterText(const char* data, size_t size, RosterInspection& inspection);
