#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most bytes of an input a message quotes: enough to recognise the
// piece, few enough that a message stays one short line whatever the input.
inline constexpr size_t kMaxExcerptBytes = 32;

// A piece of untrusted input fit for a message: at most kMaxExcerptBytes of
// it, "..." after a cut, and every byte that is not printable ASCII (and the
// backslash) written \xNN, so that no control byte or broken character
// reaches a terminal.
std::string textExcerpt(std::string_view text);
