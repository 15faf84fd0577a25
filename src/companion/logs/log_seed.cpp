/*
 * Flattens a log's two opening grids into one run of panel codes and looks for seeds that
 * reproduce it, trying the cheap window around the file's time before the long search.
 */
#include "companion/logs/log_seed.h"

#include <algorithm>

std::vector<int8_t> openingPanels(const MatchLog& log) {
  std::vector<int8_t> codes;
  for (const LoggedStatus& side : log.opening) {
    for (const LoggedPanelRow& row : side.panels) {
      for (const Element element : row) codes.push_back(static_cast<int8_t>(element));
    }
  }
  return codes;
}

LogSeeds findLogSeeds(const MatchLog& log, int64_t modified, unsigned jobs,
                      const WholeRangeWatch& watch, uint32_t first, uint32_t last) {
  LogSeeds found;
  const std::vector<int8_t> codes = openingPanels(log);
  // seeds stays empty here too, so noPanels is what tells this case from a search without a match.
  if (codes.empty()) {
    found.noPanels = true;
    return found;
  }
  // The window is cut to the seeds a clock can give, 0 to 2^32 - 1.
  const int64_t low = std::clamp<int64_t>(modified - kSecondsNearModification, 0, UINT32_MAX);
  // With modified at 1000, low is -85400 raised to 0 and high is 87400, so both casts below keep
  // their value.
  const int64_t high = std::clamp<int64_t>(modified + kSecondsNearModification, 0, UINT32_MAX);
  found.seeds = fittingSeedsIn(static_cast<uint32_t>(low), static_cast<uint32_t>(high), codes);
  // A hit here skips the long search, and first and last play no part in it.
  if (!found.seeds.empty()) {
    found.nearModification = true;
    return found;
  }
  // The default watch leaves begins empty, and calling an empty std::function throws.
  if (watch.begins) watch.begins();
  found.seeds = fittingSeeds(codes, jobs, watch.progress, first, last);
  return found;
}
