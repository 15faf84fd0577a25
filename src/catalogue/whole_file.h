#pragma once

#include <cstddef>
#include <string>

// Reading an input file whole, within a bound: both Skills.xml and
// chara.txt are read this way.

// The most bytes an input file may hold. Real catalogues and rosters are a
// few kilobytes; the bound keeps a device, a FIFO or a huge file from
// filling memory.
inline constexpr size_t kMaxInputFileBytes = size_t{16} * 1024 * 1024;

enum class FileReadStatus { Read, CannotOpen, CannotRead, TooLarge };

struct FileReadResult {
  FileReadStatus status = FileReadStatus::Read;
  int errorNumber = 0;  // errno of CannotOpen and CannotRead
};

// Reads the file at path into bytes, block by block, and stops at
// limit + 1 bytes: the file's stated size is not trusted, so a device that
// never ends (/dev/zero) or a FIFO is bounded the same way; a FIFO that
// nobody writes to reads as empty instead of waiting. On anything but
// Read, bytes is left empty.
FileReadResult readWholeFile(const std::string& path, size_t limit, std::string& bytes);
