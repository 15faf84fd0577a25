/*
 * Writes a whole text to standard output and reads all of standard input up to a limit, turning a
 * failure of either into an exception that names the stream.
 */
#include "companion/output/standard_output.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "catalogue/whole_file.h"

void writeStdout(const std::string& text) {
  // stdout is buffered, so a full disk may show only at the flush; both results have to be
  // checked.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    throw std::runtime_error("standard output: write failed");
  }
}

std::string readStandardInput(size_t limit) {
  std::string bytes;
  const std::string name = kStandardInputName;
  // Opened by its path, standard input goes through the same reader and the same size limit as a
  // file.
  const FileReadResult read = readWholeFile("/dev/stdin", limit, bytes);
  switch (read.status) {
    case FileReadStatus::Read:
      return bytes;
    case FileReadStatus::TooLarge:
      throw std::runtime_error(name + ": larger than " + std::to_string(limit) + " bytes");
    case FileReadStatus::CannotOpen:
    case FileReadStatus::CannotRead:
      break;
  }
  throw std::runtime_error(name + ": cannot read: " + std::strerror(read.errorNumber));
}
