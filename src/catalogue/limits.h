#pragma once

#include <cstdint>

// Sizes of the game's records. Every fixed-size field and table is sized
// from these; nothing may be written beyond them.
inline constexpr int kMaxSkills = 100;  // records in the SkillTable
inline constexpr int kTextSize = 100;   // bytes of a text field, NUL included
inline constexpr int kMaxTextBytes = kTextSize - 1;
inline constexpr int kCostStrings = 2;       // alternative costs of a skill
inline constexpr int kOptions = 5;           // integer options of a special
inline constexpr int kProtectionFlags = 10;  // protection flags of a skill
inline constexpr int kShortnameBytes = 2;    // one double-byte character
inline constexpr int kShortnameIndexSize = kMaxSkills * kShortnameBytes + 1;

// Columns belong to turns: column c is the column of turn c + 1.
inline constexpr int kColumns = 50;
inline constexpr int kTurns = kColumns;
