#pragma once

#include <CLI/CLI.hpp>

// battle-lab replay [DIR | --folder DIR] [--seed N] [--pair I,J] [--out
// FILE]: the match skill-battle plays in DIR when the clock reads N, with the same
// log, messages and exit status; --pair plays roster entries I and J.
void addReplayCommand(CLI::App& app);
