#pragma once

#include <CLI/CLI.hpp>

// battle-lab compare BASE_FOLDER NEW_FOLDER [--matches M] [--seed S]
// [--jobs J] [--json FILE] [--quiet]: a balance change reviewed before it
// ships. Both versions play every ordered pair of the entries they share
// (matched by name) on the same seeds; each entry's and pair's win rate
// before and after, with the paired interval of the change, on standard
// output, and every figure as JSON with --json.
void addCompareCommand(CLI::App& app);
