#pragma once

#include <cstddef>
#include <string>

#include "companion/tournament/tournament.h"

// What each kind of example match is called beside its command.
inline constexpr const char* kExampleLabels[kExampleKinds] = {
    "first side wins", "second side wins", "double knock-out", "undecided", "stopped by a bound"};

// "first side wins (match 3, 12 turns): <code class="replay">battle-lab
// replay --seed 10 --pair 1,2</code>": a pair's example of kind and the
// command that replays it where the files are. folder, where not empty, is
// the command's --folder, as a shell word in HTML.
inline std::string exampleText(size_t kind, const ExampleMatch& example, const PairTotals& pair,
                               const std::string& folder = std::string()) {
  return std::string(kExampleLabels[kind]) + " (match " + std::to_string(example.match) + ", " +
         std::to_string(example.turns) + (example.turns == 1 ? " turn" : " turns") +
         "): <code class=\"replay\">battle-lab replay " +
         (folder.empty() ? std::string() : "--folder " + folder + " ") + "--seed " +
         std::to_string(example.seed) + " --pair " + std::to_string(pair.first) + "," +
         std::to_string(pair.second) + "</code>";
}
