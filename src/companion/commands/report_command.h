#pragma once

#include <CLI/CLI.hpp>

// battle-lab report TOURNAMENT.json --html FILE: a tournament's (or a
// merge's) JSON as one HTML page.
void addReportCommand(CLI::App& app);
