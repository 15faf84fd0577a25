#pragma once

#include <string>

#include "companion/logs/log_reader.h"

// One self-contained HTML page of a match (inline style, SVG and script,
// nothing fetched): the opening status blocks, a chart of both sides' hit
// points after every turn, both panel grids at the start and the end, the
// turns with their events coloured by kind, and the final status blocks.
// Choosing a turn (its heading, a grid column, or #turn-N in the address)
// marks its column in the grids; chosenTurn (0: none) is chosen when the
// page opens. source names the log in the title.
std::string renderMatchPage(const MatchLog& log, const std::string& source, int64_t chosenTurn);
