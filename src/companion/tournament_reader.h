#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The largest tournament JSON the reader takes.
inline constexpr uint64_t kMaxTournamentBytes = uint64_t{64} << 20;

// A tournament file that cannot be read or has the wrong shape; what() is
// the whole message, "FILE: where: what is wrong".
class TournamentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One roster entry's totals over all its matches, either side.
struct EntryTotals {
  uint64_t entry = 0;  // 1-based, in roster order
  std::string name;    // UTF-8
  uint64_t matches = 0;
  uint64_t wins = 0;
  uint64_t losses = 0;
  uint64_t doubleKnockouts = 0;
  uint64_t undecided = 0;
  uint64_t aheadOnPoints = 0;
};

// One ordered pair: first plays the first side.
struct PairTotals {
  uint64_t first = 0;
  uint64_t second = 0;
  uint64_t matches = 0;
  uint64_t firstWins = 0;
  uint64_t secondWins = 0;
  uint64_t doubleKnockouts = 0;
  uint64_t undecided = 0;
  uint64_t firstAhead = 0;
  uint64_t secondAhead = 0;
  uint64_t even = 0;
  uint64_t turnsTotal = 0;
  int64_t firstHpTotal = 0;
  int64_t secondHpTotal = 0;
  uint64_t boundedMatches = 0;
};

// One skill's totals over all matches.
struct SkillTotals {
  uint64_t skill = 0;
  std::string shortname;
  std::string name;
  uint64_t uses = 0;
  int64_t damage = 0;
  int64_t cure = 0;
  uint64_t matchesUsed = 0;  // side-matches with at least one use
  uint64_t winsWhenUsed = 0;
};

// A tournament's (or a merge's) JSON as a value.
struct Tournament {
  uint64_t seed = 0;
  uint64_t matches = 0;  // per ordered pair
  std::string catalogueSha256;
  std::string rosterSha256;
  std::optional<std::string> shard;  // as written, when the file is a shard
  std::vector<EntryTotals> entries;
  std::vector<PairTotals> pairs;
  std::vector<SkillTotals> skills;
};

// Reads and checks a tournament JSON: every field present with its type,
// outcomes that add up, pairs of known entries. Throws TournamentError.
Tournament readTournament(const std::string& path);

// The same on text in memory; displayName names it in messages.
Tournament parseTournament(std::string_view text, const std::string& displayName);
