#pragma once

#include <string>

// Writes text to standard output and flushes it; throws std::runtime_error
// when that fails (a full disk, a closed pipe), so that no figure is lost
// without a word.
void writeStdout(const std::string& text);
