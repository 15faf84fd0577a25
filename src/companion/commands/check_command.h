#pragma once

#include <CLI/CLI.hpp>

// battle-lab check [--folder DIR] [--strict]: every problem of a folder's
// Skills.xml and chara.txt at once, one line each, then their count. Exit
// status 1 when there is an error (with --strict, also a warning).
void addCheckCommand(CLI::App& app);
