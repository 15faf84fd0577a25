#pragma once

#include <string>

#include "companion/tournament/tournament.h"

// A tournament as JSON, the form the reader takes: the top-level fields one
// a line, then each record of entries, pairs and skills on a line of its
// own, members in the order of their field tables. Equal tournaments give
// equal bytes, so a merge of shards can be compared with the whole run as
// files.
std::string tournamentJson(const Tournament& tournament);
