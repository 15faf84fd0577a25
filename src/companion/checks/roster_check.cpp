#include "companion/checks/roster_check.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/text.h"
#include "catalogue/whole_file.h"
#include "combatants/roster.h"
#include "companion/checks/catalogue_check.h"
#include "companion/checks/readable_text.h"
#include "companion/checks/roster_encoding.h"
#include "companion/checks/roster_lines.h"

namespace {

// The offset of the first single-byte character that breaks the pairs of
// a shortname string, or -1. Two single-byte characters side by side make
// one token (shortnames such as "ab" are written so); one alone, or one
// whose partner is the lead byte of a double-byte character, shifts every
// token after it.
long firstShiftingByte(const char* shortnames) {
  const size_t length = std::strlen(shortnames);
  for (size_t p = 0; p < length; p += kShortnameBytes) {
    const unsigned char first = static_cast<unsigned char>(shortnames[p]);
    if (isShiftJisLeadByte(first)) continue;
    const unsigned char second = static_cast<unsigned char>(shortnames[p + 1]);
    if (second == '\0' || isShiftJisLeadByte(second)) return static_cast<long>(p);
  }
  return -1;
}

class RosterCheck {
 public:
  RosterCheck(const RosterInspection& roster, std::string_view bytes, const Catalogue& catalogue,
              bool catalogueFaultless, const std::string& file, ShiftJisDecoder& decoder,
              CheckReport& report)
      : roster_(roster),
        bytes_(bytes),
        catalogue_(catalogue),
        catalogueFaultless_(catalogueFaultless),
        file_(file),
        decoder_(decoder),
        report_(report) {
    for (const RosterFault& fault : roster_.faults) markFaultyPart(fault.where);
  }

  void run() const {
    // A roster in another encoding is judged first: its other problems are
    // mostly that one's doing.
    const EncodingJudgement encoding = judgeRosterEncoding(bytes_);
    if (encoding.encoding != RosterEncoding::ShiftJis) {
      report_.error(file_, static_cast<uint64_t>(encoding.place.line),
                    static_cast<uint64_t>(encoding.place.column),
                    encodingProblem(encoding.encoding, file_));
    }
    for (const RosterFault& fault : roster_.faults) {
      if (!report_.listing()) {
        report_.countUnlisted(Severity::Error);
        continue;
      }
      const std::string where = fault.where.empty() ? "" : fault.where + ": ";
      // The reader quotes a token's bytes beyond ASCII as \xNN; in a
      // Shift_JIS roster they are shown as the characters they are (in
      // another encoding they would show as other characters).
      const std::string problem = where + fault.problem;
      report_.error(file_, static_cast<uint64_t>(fault.line), static_cast<uint64_t>(fault.column),
                    encoding.encoding == RosterEncoding::ShiftJis
                        ? readableMessage(decoder_, problem)
                        : problem);
    }
    // In another encoding every token is read wrong: the error above says
    // so once, instead of a warning for each.
    if (encoding.encoding == RosterEncoding::ShiftJis) {
      checkLoneLeadBytes();
      for (size_t e = 0; e < roster_.entries.size(); ++e) {
        checkShortnames(e);
        checkValues(e);
      }
    }
    checkEntriesBeyondTheSecond();
  }

 private:
  std::string text(const char* bytes) const { return "\"" + readableText(decoder_, bytes) + "\""; }

  // The parts of entries with a fault, from the fault's where: "entry 3"
  // (its line) or "entry 3, field hp".
  void markFaultyPart(const std::string& where) {
    constexpr std::string_view kEntry = "entry ";
    constexpr std::string_view kField = ", field ";
    if (where.rfind(kEntry, 0) != 0) return;
    size_t end = kEntry.size();
    size_t entry = 0;
    while (end < where.size() && where[end] >= '0' && where[end] <= '9' && entry < kNoEntry) {
      entry = entry * 10 + static_cast<size_t>(where[end++] - '0');
    }
    if (entry == 0 || entry > roster_.entries.size()) return;
    uint8_t part = kWholeEntry;
    if (end < where.size()) {
      if (where.compare(end, kField.size(), kField) != 0) return;
      const std::string_view field = std::string_view(where).substr(end + kField.size());
      part = field == "hp"      ? kHpPart
             : field == "moves" ? kMovesPart
             : field == "sense" ? kSensePart
                                : 0;
    }
    if (faultyParts_.empty()) faultyParts_.resize(roster_.entries.size());
    faultyParts_[entry - 1] |= part;
  }

  // True when the reader found a fault in this field of entry e (from 0),
  // or in the entry's line: its value says nothing.
  bool faulty(size_t e, uint8_t part) const {
    return !faultyParts_.empty() && (faultyParts_[e] & (part | kWholeEntry)) != 0;
  }

  // A number the reader took but that leaves the character unable to play.
  void checkValues(size_t e) const {
    if (e >= roster_.entryPlaces.size()) return;
    const RosterEntry& entry = roster_.entries[e];
    const RosterPlace place = roster_.entryPlaces[e];
    const std::string label = "entry " + std::to_string(e + 1) + ": ";
    const auto warn = [&](const char* field, uint8_t part, int32_t value, const char* what) {
      if (value > 0 || faulty(e, part)) return;
      if (!report_.listing()) return report_.countUnlisted(Severity::Warning, "roster-value");
      report_.warning(
          file_, static_cast<uint64_t>(place.line), static_cast<uint64_t>(place.column),
          "roster-value",
          label + field + " " + std::to_string(value) + " " + what + "; write 1 or more");
    };
    warn("hp", kHpPart, entry.hp,
         "is 0 or below: the character is defeated in turn 1 whatever it does");
    warn("moves", kMovesPart, entry.moves,
         "gives no action right: the character never uses a skill");
    warn("sense", kSensePart, entry.sense,
         "gives no panel rows: only its level 0 skills, which need no panels, can be paid for");
  }

  void checkShortnames(size_t e) const {
    if (e >= roster_.shortnamePlaces.size()) return;
    const RosterPlace place = roster_.shortnamePlaces[e];
    const char* shortnames = roster_.entries[e].shortnames;
    const std::string entry = "entry " + std::to_string(e + 1) + ": ";
    const long shift = firstShiftingByte(shortnames);
    if (shift >= 0) {
      const char single[] = {shortnames[shift], '\0'};
      report_.warning(file_, static_cast<uint64_t>(place.line),
                      static_cast<uint64_t>(place.column + shift), "roster-shift",
                      entry + "the single-byte character " + text(single) +
                          " in the shortname string shifts every token after it");
    }
    if (!catalogueFaultless_) return;
    // Past a shift every token is the shift's doing: it has its warning.
    const size_t length = shift >= 0 ? static_cast<size_t>(shift) : std::strlen(shortnames);
    for (size_t p = 0; p < length; p += kShortnameBytes) {
      const TwoByteToken token = twoByteTokenAt(shortnames, p);
      bool found = false;
      for (int32_t j = 0; j < catalogue_.skillCount && !found; ++j) {
        found = tokenNamesSkill(token.bytes, catalogue_.SkillTable[j]);
      }
      if (found) continue;
      if (!report_.listing()) {
        report_.countUnlisted(Severity::Warning, "roster-skill");
      } else {
        report_.warning(file_, static_cast<uint64_t>(place.line),
                        static_cast<uint64_t>(place.column) + p, "roster-skill",
                        entry + text(token.bytes) + " names no skill");
      }
    }
  }

  void checkLoneLeadBytes() const {
    findLoneLeadBytes(bytes_, [this](RosterPlace place, unsigned char byte) {
      if (!report_.listing()) return report_.countUnlisted(Severity::Error);
      report_.error(file_, static_cast<uint64_t>(place.line), static_cast<uint64_t>(place.column),
                    loneLeadByteProblem(byte));
    });
  }

  void checkEntriesBeyondTheSecond() const {
    const size_t count = roster_.entries.size();
    if (count <= static_cast<size_t>(kMinRosterCount)) return;
    const RosterPlace place = roster_.entryPlaces[kMinRosterCount];
    const std::string first = std::to_string(kMinRosterCount + 1);
    const std::string which = count == static_cast<size_t>(kMinRosterCount) + 1
                                  ? "entry " + first + " is"
                                  : "entries " + first + " to " + std::to_string(count) + " are";
    report_.note(file_, static_cast<uint64_t>(place.line), static_cast<uint64_t>(place.column),
                 which +
                     " never played by skill-battle, which plays the first two (a "
                     "tournament plays them all)");
  }

  const RosterInspection& roster_;
  std::string_view bytes_;  // the whole file; empty when it cannot be read
  const Catalogue& catalogue_;
  bool catalogueFaultless_;
  const std::string& file_;
  ShiftJisDecoder& decoder_;
  CheckReport& report_;
  // For each entry, the parts with a fault (none when no entry has one).
  static constexpr uint8_t kHpPart = 1, kMovesPart = 2, kSensePart = 4, kWholeEntry = 8;
  static constexpr size_t kNoEntry = size_t{1} << 40;
  std::vector<uint8_t> faultyParts_;
};

}  // namespace

void checkRoster(const std::string& path, const std::string& file, const Catalogue& catalogue,
                 bool catalogueFaultless, ShiftJisDecoder& decoder, CheckReport& report) {
  // Read once for the judgement of its encoding and for the inspection; a
  // file that cannot be read is left to the inspection, which names why.
  std::string bytes;
  RosterInspection roster;
  if (readWholeFile(path, kMaxInputFileBytes, bytes).status == FileReadStatus::Read) {
    inspectRosterText(bytes.data(), bytes.size(), roster);
    // Faults that come of one line's missing or extra field are that
    // line's one fault.
    if (!roster.faults.empty()) {
      if (std::optional<RosterInspection> lines = inspectRosterLines(bytes, roster)) {
        roster = std::move(*lines);
      }
    }
  } else {
    inspectRoster(path, roster);
  }
  RosterCheck(roster, bytes, catalogue, catalogueFaultless, file, decoder, report).run();
}
