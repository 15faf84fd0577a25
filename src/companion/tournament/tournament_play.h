#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "catalogue/catalogue.h"
#include "combatants/roster.h"
#include "companion/tournament/shard.h"
#include "companion/parallel/thread_count.h"
#include "companion/tournament/tournament.h"

inline constexpr uint64_t kDefaultMatchesPerPair = 1000;
// Seeds repeat after 2^32 matches: a pair never needs more.
inline constexpr uint64_t kMaxMatchesPerPair = uint64_t{1} << 32;
// Every ordered pair of entries is played and has its totals (and its part
// of the JSON): the bound keeps them small. Threads add into them chunk by
// chunk, so what a thread keeps does not grow with the pairs.
inline constexpr size_t kMaxTournamentEntries = 128;
// Matches a thread takes at a time: enough that taking them costs nothing
// beside playing them, few enough that the threads end close together.
inline constexpr uint64_t kDefaultChunkMatches = 64;

// What a tournament plays.
struct TournamentPlan {
  uint32_t seed = 0;
  uint64_t matches = kDefaultMatchesPerPair;  // per ordered pair
  std::vector<size_t> entries;                // from 1, in any order; empty: all
  std::optional<Shard> shard;                 // none: every match
  unsigned jobs = 1;                          // threads, at most kMaxJobs
  uint64_t chunkMatches = kDefaultChunkMatches;
};

// Called now and then on the calling thread while matches are played, and
// once at the end: matches done of total.
using TournamentProgress = std::function<void(uint64_t done, uint64_t total)>;

// Plays every ordered pair (I, J), I != J, of the plan's entries, I as the
// first side, with the matches m of the shard (all when none): match m of a
// pair is playMatch with seed + m, modulo 2^32, the match `battle-lab replay
// --seed S+m --pair I,J` plays. Logs go nowhere. Entries and pairs come in
// ascending entry order, skills in catalogue order with UTF-8 names. The
// figures are sums of whole numbers, so they are the same for any number of
// jobs, any chunk size and any order in which the threads finish. The
// digests are left empty for the caller, who knows the files. Throws
// std::runtime_error for a plan that does not fit the roster, and
// ThreadsNotStarted when the threads cannot all start.
Tournament playTournament(const Catalogue& catalogue, const Roster& roster,
                          const TournamentPlan& plan, const TournamentProgress& progress = {});
