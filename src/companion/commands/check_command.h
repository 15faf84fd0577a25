#pragma once

#include <CLI/CLI.hpp>

// battle-lab check [DIR] [--strict [--allow KIND,...]]: every problem of a
// folder's Skills.xml and chara.txt at once, one line each, then their
// count. Exit status 1 when there is an error; with --strict also on a
// warning, unless its kind is allowed. Notes never change it.
void addCheckCommand(CLI::App& app);
