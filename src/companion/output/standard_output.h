#pragma once

#include <cstddef>
#include <string>

// "-" where a subcommand writes a file is standard output (--json -, view
// --html -), and where it reads one, standard input (view -, report -).

inline constexpr const char* kStandardStream = "-";
// How messages name standard input.
inline constexpr const char* kStandardInputName = "standard input";

inline bool isStandardStream(const std::string& path) { return path == kStandardStream; }

// Writes text to standard output and flushes it; throws std::runtime_error
// when that fails (a full disk, a closed pipe), so that no figure is lost
// without a word.
void writeStdout(const std::string& text);

// All of standard input, read to its end; throws std::runtime_error
// ("standard input: larger than N bytes", "standard input: cannot read:
// ...") beyond limit bytes or when it cannot be read.
std::string readStandardInput(size_t limit);
