#pragma once

#include <string>
#include <string_view>

#include "companion/logs/match_log.h"

// Reads the log at path (Shift_JIS, CR LF or LF line ends). Throws LogError
// when the file cannot be read, is larger than kMaxReadableLogBytes or is
// not a log skill-battle can write: a line no log holds, a number beyond 32
// bits or written otherwise than %d writes it, a name longer than 99 bytes,
// status blocks that disagree.
// Needs the XML library started (XmlLibrary).
MatchLog readMatchLog(const std::string& path);

// The same on bytes in memory; displayName names them in messages.
MatchLog parseMatchLog(std::string_view bytes, const std::string& displayName);
