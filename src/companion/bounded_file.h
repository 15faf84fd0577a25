#pragma once

#include <cstdint>
#include <string>

enum class FileRead { Read, CannotOpen, CannotRead, TooLarge };

// Reads the whole file at path into bytes, stopping as soon as it holds more
// than limit bytes (TooLarge), so that a huge input costs no more memory.
FileRead readBoundedFile(const std::string& path, uint64_t limit, std::string& bytes);
