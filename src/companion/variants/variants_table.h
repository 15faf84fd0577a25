#pragma once

#include <string>

#include "companion/variants/ablation.h"
#include "companion/variants/comparison.h"

// The figures of ablate and compare as text for standard output.

// For each ablated entry: its win rate with its whole list, then each
// skill's worth (the win rate with it less without it, on the same
// matches) with its 95 % paired interval, the most valuable first, the
// skills it never used marked.
std::string ablationTable(const AblationRun& run);

// The entries only one version has; each entry's and each ordered pair's
// win rate before and after with the paired interval of the change; and
// what moved most.
std::string comparisonTable(const ComparisonRun& run);

// How many changes of each kind the summary of a comparison names.
inline constexpr size_t kMovedMost = 5;
