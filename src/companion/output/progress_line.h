#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <string>

// Progress of a long run, on standard error. On a terminal it is one line
// rewritten in place, with done/total, the rate and the time left, ended
// with a line feed when all is done. A batch system's log is no terminal:
// there --progress writes a line of its own every kProgressLinesInterval
// seconds, with the time elapsed and the percent done, and no carriage
// returns that would pile up in the log.

// Seconds between two lines of --progress.
inline constexpr int kProgressLinesInterval = 10;

// How a command was asked to show its progress.
struct ProgressChoice {
  bool quiet = false;  // --quiet: none at all
  bool lines = false;  // --progress: lines, wherever standard error goes
};

// Adds --quiet,-q and --progress to a long-running command (the two exclude
// each other); quietText says what --quiet silences.
void addProgressOptions(CLI::App& command, ProgressChoice& choice,
                        const std::string& quietText = "no progress on standard error");

// What the total of a run is: the work it will do, or the most a search
// may do (its budget), which the total comes down to when it stops early.
enum class ProgressTotal { Exact, AtMost };

// A reporter of done out of total, counting unit (e.g. "matches") on
// threads threads, timed from its making: in place on a terminal, lines
// for --progress, or none (an empty function) when quiet or when standard
// error is no terminal and --progress was not given.
std::function<void(uint64_t done, uint64_t total)> progressReporter(
    const ProgressChoice& choice, const char* unit, unsigned threads,
    ProgressTotal kind = ProgressTotal::Exact);

// The line --progress writes: "1200/2400 matches, 50.0 %, 0:00:12 elapsed,
// about 0:00:12 left".
std::string progressText(uint64_t done, uint64_t total, const char* unit, double seconds);

// True when progress is shown in place: not asked to be quiet, and standard
// error is a terminal.
bool showsProgress(bool quiet);
