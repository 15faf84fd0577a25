#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "companion/tournament/tournament.h"

// The largest tournament JSON the reader takes.
inline constexpr uint64_t kMaxTournamentBytes = uint64_t{64} << 20;

// A tournament file that cannot be read or has the wrong shape; what() is
// the whole message, "FILE: where: what is wrong".
class TournamentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks a tournament JSON: nesting and size within bounds (see
// readJsonDocument), every field present with its type, and figures that
// agree with each other as a tournament's do (firstContradiction). Throws
// TournamentError; a message quotes the file's text only as a short excerpt.
Tournament readTournament(const std::string& path);

// The same on text in memory; displayName names it in messages.
Tournament parseTournament(std::string_view text, const std::string& displayName);
