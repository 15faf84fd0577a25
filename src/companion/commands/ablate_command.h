#pragma once

#include <CLI/CLI.hpp>

// battle-lab ablate (--entry LIST | --all) [--skill LIST] [--folder DIR]
// [--matches M] [--seed S] [--jobs J] [--json FILE] [--quiet]: what each
// skill of an entry's list is worth to it, the entry played against every
// other entry with its whole list and without each skill on the same
// seeds; a table on standard output, every figure as JSON with --json.
void addAblateCommand(CLI::App& app);
