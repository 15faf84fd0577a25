#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "companion/tournament/json_fields.h"
#include "companion/tournament/tournament.h"
#include "companion/tournament/tournament_consistency.h"

// The largest tournament JSON the reader takes.
inline constexpr uint64_t kMaxTournamentBytes = uint64_t{64} << 20;

// Reads and checks a tournament JSON: nesting and size within bounds (see
// readJsonDocument), every field present with its type, and figures that
// agree with each other as a tournament's do (firstContradiction). Throws
// TournamentError; a message quotes the file's text only as a short excerpt.
Tournament readTournament(const std::string& path);

// The same on text in memory; displayName names it in messages.
Tournament parseTournament(std::string_view text, const std::string& displayName);

// The same on an object of a document already read (a tournament inside
// the figures of variants), whose messages name the object's place; the
// pairs every ordered pair of the entries, or some of them.
Tournament tournamentFromJson(const JsonFields& object, PairCoverage coverage);

// The most JSON values one tournament holds.
uint64_t maxTournamentJsonValues();
