#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "companion/logs/log_reader.h"
#include "companion/logs/seed_search.h"

// What a search for the seed of a log found.
struct LogSeeds {
  bool noPanels = false;          // the log shows no panel: every seed fits
  bool nearModification = false;  // found among the seconds around the file's time
  std::vector<uint32_t> seeds;    // ascending
};

// The seconds on each side of a log's modification time tried first: the
// program takes its seed from the clock when it starts, and a match is
// written within moments of that.
inline constexpr int64_t kSecondsNearModification = 24 * 60 * 60;

// The panels of both opening status blocks, as the generator drew them:
// the first side's rows, then the second side's, each row column by column.
std::vector<int8_t> openingPanels(const MatchLog& log);

// How the search of the whole range is watched: told once when it begins,
// then of its progress.
struct WholeRangeWatch {
  std::function<void()> begins;
  SearchProgress progress;
};

// Finds the seeds whose panels give the log's opening grids: first among
// the seconds within a day of modified, then, only when none fits there,
// over first..last on jobs threads (the whole 32-bit range unless a caller
// narrows it).
LogSeeds findLogSeeds(const MatchLog& log, int64_t modified, unsigned jobs,
                      const WholeRangeWatch& watch = {}, uint32_t first = 0,
                      uint32_t last = UINT32_MAX);
