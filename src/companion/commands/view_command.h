#pragma once

#include <CLI/CLI.hpp>

// battle-lab view [LOG] [--turn N] [--html FILE]: a battle log as UTF-8 text
// on standard output (the whole log or one turn), or as one HTML page.
void addViewCommand(CLI::App& app);
