#pragma once

#include <cstdint>
#include <functional>

// Progress of a long run, shown only where someone watches: one line on
// standard error, rewritten in place, with done/total, the rate and the
// time left, ended with a line feed when all is done.

// True when progress is to be shown: not asked to be quiet, and standard
// error is a terminal.
bool showsProgress(bool quiet);

// A reporter of done out of total, counting "unit" (e.g. "matches"), timed
// from its making.
std::function<void(uint64_t done, uint64_t total)> progressLine(const char* unit);
