#pragma once

#include <CLI/CLI.hpp>

// battle-lab report FIGURES.json --html FILE: the JSON of a tournament (or a
// merge), of ablate, of compare or of sweep as one HTML page.
void addReportCommand(CLI::App& app);
