#pragma once

#include <string>
#include <string_view>

// The SHA-256 digest of bytes, as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

// The digest of a whole input file (read within the bound of the input
// readers). Throws std::runtime_error naming the file when it cannot be read.
std::string fileSha256(const std::string& path);
