#include "companion/output/standard_output.h"

#include <cstdio>
#include <stdexcept>

void writeStdout(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    throw std::runtime_error("standard output: write failed");
  }
}
