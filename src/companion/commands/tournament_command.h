#pragma once

#include <CLI/CLI.hpp>

// battle-lab tournament [DIR | --folder DIR] [--matches M] [--seed S]
// [--entries LIST] [--jobs J] [--shard K/N] [--json FILE] [--csv FILE]
// [--quiet | --progress]: every ordered pair of the roster's entries, M
// matches each on the same seeds; the ranking and the pair matrix on
// standard output, everything as JSON with --json, the ranking for a
// spreadsheet with --csv.
void addTournamentCommand(CLI::App& app);

// battle-lab merge A.json B.json ... [--json FILE] [--csv FILE]: shards of
// one tournament added up into the JSON, the CSV and the table of the whole
// run.
void addMergeCommand(CLI::App& app);
