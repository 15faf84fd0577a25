#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "combatants/roster.h"

// skill-battle takes the bytes of chara.txt as they are: its names go to
// the log unchanged, and its shortnames are compared with the catalogue's
// Shift_JIS (CP932) bytes. A roster saved in UTF-8 (what most editors save
// today) therefore plays a match in which nobody has a skill. These judge
// from the bytes whether a roster is written in UTF-8, or cut inside a
// double-byte character.

// A byte that starts a double-byte Shift_JIS character.
inline bool isShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

enum class RosterEncoding {
  ShiftJis,        // or plain ASCII: what skill-battle reads
  Utf8,            // UTF-8 text
  Utf8WithMark,    // a UTF-8 byte order mark, then UTF-8 text
  MarkBeforeOther  // a UTF-8 byte order mark, then bytes that are no UTF-8
};

struct EncodingJudgement {
  RosterEncoding encoding = RosterEncoding::ShiftJis;
  RosterPlace place;  // of the mark, or of the first character beyond ASCII
};

// Judges the file as a whole, since the UTF-8 form of kana and kanji
// (three bytes E3 81 82 and so on) is often also a valid run of Shift_JIS
// pairs. UTF-8 when the file begins with a byte order mark, or when it is
// valid UTF-8 with characters beyond ASCII and either holds bytes that are
// no Shift_JIS, or reads in UTF-8 as Japanese text throughout (kana, kanji,
// their punctuation and symbols). Shift_JIS text with any hiragana,
// katakana or first-level kanji is never valid UTF-8, and the rare runs of
// it that are read as UTF-8 characters far from Japanese text.
EncodingJudgement judgeRosterEncoding(std::string_view bytes);

// Calls found with the place and value of every lead byte of a double-byte
// Shift_JIS character that ends a field (a run of bytes between blanks,
// tabs and line ends) or the file: its second byte is missing, as when a
// file is cut inside a character. No separator can be a second byte, so
// the pairs are read through the whole file as through each field.
void findLoneLeadBytes(std::string_view bytes,
                       const std::function<void(RosterPlace place, unsigned char byte)>& found);

// The problem check reports for a roster in UTF-8, with the commands that
// convert it: file as the report names it (and the commands use it).
std::string encodingProblem(RosterEncoding encoding, const std::string& file);

// The problem check reports for a lone lead byte.
std::string loneLeadByteProblem(unsigned char byte);
