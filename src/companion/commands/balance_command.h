#pragma once

#include <CLI/CLI.hpp>

// battle-lab balance --vary SHORTNAME.FIELD=FROM..TO [--vary ...] [--band P]
// [--budget MATCHES] [--matches M] [--seed S] [--folder DIR] [--jobs J]
// [--out FOLDER] [--json FILE] [--quiet]: searches the integer values of
// the varied fields until every entry's win rate against the field lies
// within P points of 50 %; the chosen values, the win rates before and
// after on the search's seeds and on a second set, and with --out the
// catalogue with those fields changed and the roster beside it.
void addBalanceCommand(CLI::App& app);
