#pragma once

#include <string>

#include "companion/variants/balance_run.h"

// The figures of a balance run: the table a designer reads and the JSON
// that `battle-lab report` draws. The JSON says "kind": "balance".

inline constexpr const char* kBalanceJsonKind = "balance";

// The words of the file's "stop", one per way the search ends.
struct BalanceStopWord {
  BalanceStop stop;
  const char* word;
};
inline constexpr BalanceStopWord kBalanceStopWords[] = {
    {BalanceStop::Band, "band"}, {BalanceStop::Budget, "budget"}, {BalanceStop::NoMove, "no_move"}};

// The word of a stop in the file.
const char* balanceStopWord(BalanceStop stop);

// The chosen values against the catalogue's, each entry's win rate before
// and after (with 95 % intervals) on both sets of seeds, the matches spent
// and why the search stopped.
std::string balanceTable(const BalanceRun& run);

std::string balanceJson(const BalanceRun& run);
