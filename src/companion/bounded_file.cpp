/*
 * Reads a file in 64 KiB chunks, so bytes passes the limit by at most one chunk before TooLarge.
 */
#include "companion/bounded_file.h"

#include <fstream>

FileRead readBoundedFile(const std::string& path, uint64_t limit, std::string& bytes) {
  bytes.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileRead::CannotOpen;
  constexpr size_t kChunk = size_t{1} << 16;
  std::string chunk(kChunk, '\0');
  // The last, partly filled read fails yet still delivers gcount bytes.
  while (in.read(chunk.data(), kChunk) || in.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<size_t>(in.gcount()));
    if (bytes.size() > limit) return FileRead::TooLarge;
  }
  return in.bad() ? FileRead::CannotRead : FileRead::Read;
}
