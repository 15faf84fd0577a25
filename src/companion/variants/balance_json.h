#pragma once

#include <string>

#include "companion/variants/balance_run.h"

// The figures of a balance run: the table a designer reads and the JSON
// that `battle-lab report` draws. The JSON says "kind": "balance".

inline constexpr const char* kBalanceJsonKind = "balance";

// The chosen values against the catalogue's, each entry's win rate before
// and after (with 95 % intervals) on both sets of seeds, the matches spent
// and why the search stopped.
std::string balanceTable(const BalanceRun& run);

std::string balanceJson(const BalanceRun& run);
