/*
 * Collects problems, counts them by severity and kind, and writes them as lines. The error,
 * warning and note calls build a Problem and pass it to add, which counts it and keeps it while
 * the list has room; countUnlisted shares the same tally. Sorting waits until listed is called, so
 * the stored order stays the order of finding.
 */
#include "companion/checks/check_problem.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace {

// The place of a kind in kWarningKinds, or the end.
size_t kindIndex(std::string_view name) {
  for (size_t k = 0; k < std::size(kWarningKinds); ++k) {
    if (name == kWarningKinds[k].name) return k;
  }
  return std::size(kWarningKinds);
}

std::string counted(size_t count, const char* one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

bool isWarningKind(std::string_view name) { return kindIndex(name) < std::size(kWarningKinds); }

void CheckReport::tally(Severity severity, const char* kind) {
  switch (severity) {
    case Severity::Error:
      errors_ += 1;
      break;
    case Severity::Warning:
      warnings_ += 1;
      // A warning with no kind or an unknown one still raises the total, but belongs to no count
      // that an allowed list can take off.
      if (kind != nullptr && isWarningKind(kind)) warningsOfKind_[kindIndex(kind)] += 1;
      break;
    case Severity::Note:
      notes_ += 1;
      break;
  }
}

void CheckReport::countUnlisted(Severity severity, const char* kind) { tally(severity, kind); }

void CheckReport::add(Problem problem) {
  // Counted before the list is looked at, so the 1001st problem is in the totals though its text
  // is dropped.
  tally(problem.severity, problem.kind);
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

void CheckReport::warning(const std::string& file, uint64_t line, uint64_t column, const char* kind,
                          const std::string& text) {
  add(Problem{file, line, column, Severity::Warning, text, kind});
}

void CheckReport::note(const std::string& file, uint64_t line, uint64_t column,
                       const std::string& text) {
  add(Problem{file, line, column, Severity::Note, text});
}

size_t CheckReport::warningsBesides(const std::vector<std::string>& allowed) const {
  // With 5 warnings, 2 of them speed, allowing speed leaves 3. A name that is no kind gets the
  // index past the end and takes nothing off.
  size_t failing = warnings_;
  for (const std::string& name : allowed) {
    const size_t k = kindIndex(name);
    if (k < warningsOfKind_.size()) failing -= warningsOfKind_[k];
  }
  return failing;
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
  // A column is written only after a line, as a lone number would read as a line.
  if (problem.line > 0) {
    line += ":" + std::to_string(problem.line);
    if (problem.column > 0) line += ":" + std::to_string(problem.column);
  }
  switch (problem.severity) {
    case Severity::Error:
      return line + ": error: " + problem.text;
    case Severity::Warning:
      line += ": warning: " + problem.text;
      return problem.kind != nullptr ? line + " [" + problem.kind + "]" : line;
    case Severity::Note:
      break;
  }
  return line + ": note: " + problem.text;
}

std::string formatCount(const CheckReport& report) {
  std::string count =
      counted(report.errors(), "error") + ", " + counted(report.warnings(), "warning");
  if (report.notes() > 0) count += ", " + counted(report.notes(), "note");
  return count;
}
