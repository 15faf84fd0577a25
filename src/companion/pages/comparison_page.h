#pragma once

#include <string>

#include "companion/variants/comparison.h"

// One self-contained HTML page of a comparison: the seed, the matches, both
// folders with their digests, the entries only one version has, what moved
// most, then each entry's and each ordered pair's win rate before and
// after with the paired interval of the change, the changes whose interval
// excludes 0 marked and coloured, and the commands that replay each pair's
// example matches in both folders.
std::string renderComparisonPage(const ComparisonRun& run, const std::string& source);
