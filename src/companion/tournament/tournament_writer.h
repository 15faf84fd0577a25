#pragma once

#include <string>

#include "companion/tournament/tournament.h"

// A tournament as JSON, the form the reader takes: the top-level fields one
// a line, then each record of entries, pairs, skills and entry_skills on a
// line of its own, members in the order of their field tables (a pair's
// examples last). Equal tournaments give equal bytes, so a merge of shards
// can be compared with the whole run as files.
std::string tournamentJson(const Tournament& tournament);

// The same object without the line end after it, its lines but the first
// indented by indent, to stand as a member of a larger document.
std::string tournamentJsonObject(const Tournament& tournament, const std::string& indent);
