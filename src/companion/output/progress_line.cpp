/*
 * Reports how far a long run has come, on standard error. progressReporter picks one of two
 * closures, or an empty function, and the caller calls it with done and total as the work goes on.
 * Both closures time the run from the moment they are made, so a reporter should be made just
 * before the work starts. The one for logs keeps state between calls to space its lines out; the
 * one for terminals writes at every call and leaves the pace to its caller.
 */
#include "companion/output/progress_line.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// H:MM:SS, for spans of seconds that a batch job's log shows.
std::string clockTime(double seconds) {
  // Fractions of a second are cut, and a negative span counts as 0, since converting a negative
  // double to an unsigned type is undefined. 3725.9 s gives 3725, shown as 1:02:05.
  const auto whole = static_cast<unsigned long long>(seconds < 0 ? 0 : seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

std::string threadsText(unsigned threads) {
  return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

std::function<void(uint64_t, uint64_t)> inPlace(const char* unit) {
  const auto start = Clock::now();
  return [start, unit](uint64_t done, uint64_t total) {
    const double seconds = secondsSince(start);
    // Both guards avoid a division by zero: at the first report no time may have passed or nothing
    // may be done, and then the rate or the time left shows as 0.
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(total - done) / rate : 0;
    std::fprintf(stderr, "\r%llu/%llu %s, %.0f a second, about %.0f s left ",
                 static_cast<unsigned long long>(done), static_cast<unsigned long long>(total),
                 unit, rate, left);
    if (done >= total) std::fputc('\n', stderr);
    std::fflush(stderr);
  };
}

// A line at the first report (what is played, on how many threads), one
// every kProgressLinesInterval seconds, and one when all is done.
std::function<void(uint64_t, uint64_t)> lines(const char* unit, unsigned threads,
                                              ProgressTotal kind) {
  struct State {
    Clock::time_point start = Clock::now();
    // Initialised from start, so start has to stay declared before it.
    Clock::time_point next = start;
    bool begun = false;
    bool ended = false;
  };
  // std::function copies its closure; through the shared pointer every copy works on the same
  // State, so the opening line and the last one are written once.
  auto state = std::make_shared<State>();
  return [state, unit, threads, kind](uint64_t done, uint64_t total) {
    if (state->ended) return;
    if (!state->begun) {
      state->begun = true;
      std::fprintf(stderr, "progress: %s%llu %s on %s\n",
                   kind == ProgressTotal::AtMost ? "at most " : "",
                   static_cast<unsigned long long>(total), unit, threadsText(threads).c_str());
      // The first progress line is due a full interval after the start, so the opening line
      // normally stands alone at first.
      state->next = state->start + std::chrono::seconds(kProgressLinesInterval);
    }
    const auto now = Clock::now();
    // The last report passes whatever the clock says, so a run shorter than the interval still
    // gets its closing line.
    if (done < total && now < state->next) return;
    // Counted from now, not from the time that was due: after a long gap between reports one line
    // follows, not a burst to catch up.
    state->next = now + std::chrono::seconds(kProgressLinesInterval);
    state->ended = done >= total;
    std::fprintf(stderr, "progress: %s\n",
                 progressText(done, total, unit, secondsSince(state->start)).c_str());
    std::fflush(stderr);
  };
}

}  // namespace

void addProgressOptions(CLI::App& command, ProgressChoice& choice, const std::string& quietText) {
  CLI::Option* quiet = command.add_flag("--quiet,-q", choice.quiet, quietText);
  command
      .add_flag("--progress", choice.lines,
                "progress as a line every " + std::to_string(kProgressLinesInterval) +
                    " s, with the time elapsed and the percent done, also where standard "
                    "error is no terminal (a batch job's log)")
      ->excludes(quiet);
}

std::function<void(uint64_t done, uint64_t total)> progressReporter(const ProgressChoice& choice,
                                                                    const char* unit,
                                                                    unsigned threads,
                                                                    ProgressTotal kind) {
  // The choice of lines is tested first, so it holds on a terminal too.
  if (choice.lines) return lines(unit, threads, kind);
  if (showsProgress(choice.quiet)) return inPlace(unit);
  return {};
}

// With 1999 of 2000 done the floor takes 999.5 to 999, shown as 99.9 %. A total of 0 counts as all
// done, which also avoids dividing by it.
std::string progressText(uint64_t done, uint64_t total, const char* unit, double seconds) {
  // Cut, not rounded, to tenths: 100.0 % only when all is done.
  const double percent =
      total == 0 ? 100.0
                 : std::floor(1000.0 * static_cast<double>(done) / static_cast<double>(total)) / 10;
  std::string text = std::to_string(done) + "/" + std::to_string(total) + " " + unit + ", ";
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.1f %%", percent);
  text += std::string(figure) + ", " + clockTime(seconds) + " elapsed";
  if (done > 0 && done < total) {
    // Assumes the rest goes at the average pace so far: 600 of 2400 done in 12 s leaves 12 * 1800
    // / 600 = 36 s.
    const double left = seconds * static_cast<double>(total - done) / static_cast<double>(done);
    text += ", about " + clockTime(left) + " left";
  }
  return text;
}

bool showsProgress(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) == 1; }
