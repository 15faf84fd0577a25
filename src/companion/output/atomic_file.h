#pragma once

#include <string>
#include <string_view>

// Writes bytes to path through a temporary file in the same folder, renamed
// over path once everything is written: a failed run leaves the last good
// file in place. Throws std::runtime_error ("PATH: cannot write: ...").
// "-" is standard output.
void writeFileAtomically(const std::string& path, std::string_view bytes);
