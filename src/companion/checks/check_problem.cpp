#include "companion/checks/check_problem.h"

#include <algorithm>
#include <tuple>

void CheckReport::tally(Severity severity) {
  if (severity == Severity::Error) {
    errors_ += 1;
  } else {
    warnings_ += 1;
  }
}

void CheckReport::countUnlisted(Severity severity) { tally(severity); }

void CheckReport::add(Problem problem) {
  tally(problem.severity);
  if (!listing()) return;
  if (std::find(files_.begin(), files_.end(), problem.file) == files_.end()) {
    files_.push_back(problem.file);
  }
  problems_.push_back(std::move(problem));
}

void CheckReport::error(const std::string& file, uint64_t line, uint64_t column,
                        const std::string& text) {
  add(Problem{file, line, column, Severity::Error, text});
}

void CheckReport::warning(const std::string& file, uint64_t line, uint64_t column,
                          const std::string& text) {
  add(Problem{file, line, column, Severity::Warning, text});
}

std::vector<Problem> CheckReport::listed() const {
  std::vector<Problem> sorted = problems_;
  const auto fileRank = [this](const Problem& problem) {
    return std::find(files_.begin(), files_.end(), problem.file) - files_.begin();
  };
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Problem& a, const Problem& b) {
    return std::make_tuple(fileRank(a), a.line, a.column) <
           std::make_tuple(fileRank(b), b.line, b.column);
  });
  return sorted;
}

std::string formatProblem(const Problem& problem) {
  std::string line = problem.file;
  if (problem.line > 0) {
    line += ":" + std::to_string(problem.line);
    if (problem.column > 0) line += ":" + std::to_string(problem.column);
  }
  line += problem.severity == Severity::Error ? ": error: " : ": warning: ";
  return line + problem.text;
}

namespace {

std::string counted(size_t count, const char* one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

std::string formatCount(const CheckReport& report) {
  return counted(report.errors(), "error") + ", " + counted(report.warnings(), "warning");
}
