#pragma once

#include <CLI/CLI.hpp>

// battle-lab order --entry I [--folder DIR] [--budget MATCHES] [--matches M]
// [--seed S] [--jobs J] [--json FILE] [--quiet]: the order of entry I's list
// that wins most against the roster, found within the budget.
void addOrderCommand(CLI::App& app);
