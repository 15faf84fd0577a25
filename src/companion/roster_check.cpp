/*
 * Checks a roster file and writes what it finds to a CheckReport. inspectRoster first collects the
 * faults, entries and their places, then RosterCheck reports the faults as errors, and after them
 * warns about each entry's shortname string and about entries beyond those skill-battle plays.
 * Shortnames are walked as raw bytes in steps of kShortnameBytes, so a byte's offset in the string
 * is also its distance from the string's column in the file.
 */
#include "companion/roster_check.h"

#include <cstring>

#include "catalogue/text.h"
#include "combatants/roster.h"
#include "companion/catalogue_check.h"

namespace {

// A byte that starts a double-byte Shift_JIS character.
bool isLeadByte(unsigned char byte) {
  // The gap from 0xA0 to 0xDF is left out because Shift_JIS has its single-byte halfwidth katakana
  // there.
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The offset of the first single-byte character that breaks the pairs of
// a shortname string, or -1. Two single-byte characters side by side make
// one token (shortnames such as "ab" are written so); one alone, or one
// whose partner is the lead byte of a double-byte character, shifts every
// token after it.
long firstShiftingByte(const char* shortnames) {
  const size_t length = std::strlen(shortnames);
  for (size_t p = 0; p < length; p += kShortnameBytes) {
    const unsigned char first = static_cast<unsigned char>(shortnames[p]);
    if (isLeadByte(first)) continue;
    // p is below length, so p + 1 is at most the terminator. In "abc" the pair "ab" passes, then
    // "c" is followed by the terminator and offset 2 is returned.
    const unsigned char second = static_cast<unsigned char>(shortnames[p + 1]);
    if (second == '\0' || isLeadByte(second)) return static_cast<long>(p);
  }
  return -1;
}

// Holds references to nearly all it is given, so it must not outlive the arguments. checkRoster
// uses it as a temporary within one statement.
class RosterCheck {
 public:
  RosterCheck(const RosterInspection& roster, const Catalogue& catalogue, bool catalogueFaultless,
              const std::string& file, ShiftJisDecoder& decoder, CheckReport& report)
      : roster_(roster),
        catalogue_(catalogue),
        catalogueFaultless_(catalogueFaultless),
        file_(file),
        decoder_(decoder),
        report_(report) {}

  void run() const {
    for (const RosterFault& fault : roster_.faults) {
      const std::string where = fault.where.empty() ? "" : fault.where + ": ";
      report_.error(file_, static_cast<uint64_t>(fault.line), static_cast<uint64_t>(fault.column),
                    where + fault.problem);
    }
    for (size_t e = 0; e < roster_.entries.size(); ++e) checkShortnames(e);
    checkEntriesBeyondTheSecond();
  }

 private:
  std::string text(const char* bytes) const { return "\"" + decoder_.decode(bytes) + "\""; }

  void checkShortnames(size_t e) const {
    // The places can be fewer than the entries. An entry without one is skipped, as a warning
    // about it would have no line or column.
    if (e >= roster_.shortnamePlaces.size()) return;
    const RosterPlace place = roster_.shortnamePlaces[e];
    const char* shortnames = roster_.entries[e].shortnames;
    const std::string entry = "entry " + std::to_string(e + 1) + ": ";
    const long shift = firstShiftingByte(shortnames);
    if (shift >= 0) {
      // decode is given a C string, so the lone byte needs its own terminator.
      const char single[] = {shortnames[shift], '\0'};
      report_.warning(file_, static_cast<uint64_t>(place.line),
                      static_cast<uint64_t>(place.column + shift),
                      entry + "the single-byte character " + text(single) +
                          " in the shortname string shifts every token after it");
    }
    // With faults in the catalogue, a token that matches nothing may be due to a skill that was
    // not read properly, so the unknown names are not reported. The shift warning above doesn't
    // depend on the catalogue and is given either way.
    if (!catalogueFaultless_) return;
    // Past a shift every token is the shift's doing: it has its warning.
    const size_t length = shift >= 0 ? static_cast<size_t>(shift) : std::strlen(shortnames);
    for (size_t p = 0; p < length; p += kShortnameBytes) {
      const TwoByteToken token = twoByteTokenAt(shortnames, p);
      bool found = false;
      // Compares with the skills one by one and stops at the first match. An empty catalogue
      // leaves every token unfound.
      for (int32_t j = 0; j < catalogue_.skillCount && !found; ++j) {
        found = tokenNamesSkill(token.bytes, catalogue_.SkillTable[j]);
      }
      if (found) continue;
      // When the report is not listing, the warning is only counted, which spares decoding the
      // token and building its text.
      if (!report_.listing()) {
        report_.countUnlisted(Severity::Warning);
      } else {
        report_.warning(file_, static_cast<uint64_t>(place.line),
                        static_cast<uint64_t>(place.column) + p,
                        entry + text(token.bytes) + " names no skill");
      }
    }
  }

  void checkEntriesBeyondTheSecond() const {
    const size_t count = roster_.entries.size();
    if (count <= static_cast<size_t>(kMinRosterCount)) return;
    // The index counts from 0, so this is the place of the first entry past the minimum. With a
    // minimum of 2, three entries read "entry 3 is" and five read "entries 3 to 5 are".
    const RosterPlace place = roster_.entryPlaces[kMinRosterCount];
    const std::string first = std::to_string(kMinRosterCount + 1);
    const std::string which = count == static_cast<size_t>(kMinRosterCount) + 1
                                  ? "entry " + first + " is"
                                  : "entries " + first + " to " + std::to_string(count) + " are";
    report_.warning(file_, static_cast<uint64_t>(place.line), static_cast<uint64_t>(place.column),
                    which +
                        " never played by skill-battle, which plays the first two (a "
                        "tournament plays them all)");
  }

  const RosterInspection& roster_;
  const Catalogue& catalogue_;
  bool catalogueFaultless_;
  const std::string& file_;
  ShiftJisDecoder& decoder_;
  CheckReport& report_;
};

}  // namespace

void checkRoster(const std::string& path, const std::string& file, const Catalogue& catalogue,
                 bool catalogueFaultless, ShiftJisDecoder& decoder, CheckReport& report) {
  RosterInspection roster;
  inspectRoster(path, roster);
  RosterCheck(roster, catalogue, catalogueFaultless, file, decoder, report).run();
}
