#pragma once

#include <CLI/CLI.hpp>

// battle-lab sweep --skill SHORTNAME --field FIELD --values LIST [--folder
// DIR] [--entries LIST] [--matches M] [--seed S] [--jobs J] [--json FILE]
// [--csv FILE] [--quiet]: the round robin once for each value of one
// skill's field, on the same seeds as the catalogue's own value; every
// entry's win rate and its paired difference to the own value.
void addSweepCommand(CLI::App& app);
