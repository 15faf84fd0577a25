#pragma once

#include <string>

// printf-style text for the tables the commands print, and the scale their
// rates are printed in. Each table keeps its own formats (its widths are its
// layout); these only do the writing.

// Appends what format makes of the arguments to out, whole however long.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The same as a string of its own.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A rate of 0 to 1 in percent, or a difference of two rates in points.
inline constexpr double kPercent = 100;
constexpr double percent(double rate) { return kPercent * rate; }
