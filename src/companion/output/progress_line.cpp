#include "companion/output/progress_line.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

bool showsProgress(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) == 1; }

std::function<void(uint64_t done, uint64_t total)> progressLine(const char* unit) {
  const auto start = std::chrono::steady_clock::now();
  return [start, unit](uint64_t done, uint64_t total) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(total - done) / rate : 0;
    std::fprintf(stderr, "\r%llu/%llu %s, %.0f a second, about %.0f s left ",
                 static_cast<unsigned long long>(done), static_cast<unsigned long long>(total),
                 unit, rate, left);
    if (done >= total) std::fputc('\n', stderr);
    std::fflush(stderr);
  };
}
