#pragma once

#include <string>

#include "companion/variants/sweep.h"

// A sweep written out: as a table for standard output, as JSON (each
// value's round robin under the tournament's member names, beside its
// paired counts, so that a tournament's reader reads each one), and as CSV,
// one row per value and entry, for a spreadsheet.

inline constexpr const char* kSweepKey = "sweep";
inline constexpr const char* kSweepBaseKey = "base";
inline constexpr const char* kSweepValuesKey = "values";
inline constexpr const char* kSweepTournamentKey = "tournament";

std::string sweepTable(const Sweep& sweep);
std::string sweepJson(const Sweep& sweep);
std::string sweepCsv(const Sweep& sweep);
