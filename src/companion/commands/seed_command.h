#pragma once

#include <CLI/CLI.hpp>

// battle-lab seed LOG [--jobs J] [--quiet | --progress]: the seeds whose
// panels give the opening grids of a battle log, so that its match can be
// replayed.
void addSeedCommand(CLI::App& app);
