#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What battle-lab check finds in the input files: errors (what skill-battle
// rejects, and a roster it would read in the wrong encoding) and warnings
// (what it accepts but is almost surely a mistake), one line each, as a
// compiler writes them.

enum class Severity { Error, Warning };

// One problem at a place: line and column from 1, 0 when there is none
// (a fault of the whole file, or one that the parser gives no column).
struct Problem {
  std::string file;
  uint64_t line = 0;
  uint64_t column = 0;
  Severity severity = Severity::Error;
  std::string text;
};

// A hostile file can hold millions of problems: the report keeps the first
// of them and counts every one.
inline constexpr size_t kMaxListedProblems = 1000;

class CheckReport {
 public:
  void add(Problem problem);
  void error(const std::string& file, uint64_t line, uint64_t column, const std::string& text);
  void warning(const std::string& file, uint64_t line, uint64_t column, const std::string& text);

  // False once the list is full: a caller may then count a problem without
  // making its text.
  bool listing() const { return problems_.size() < kMaxListedProblems; }
  void countUnlisted(Severity severity);

  // The problems kept, in the order of the files given and, within a file,
  // by line and column (problems at one place in the order they were found).
  std::vector<Problem> listed() const;

  size_t errors() const { return errors_; }
  size_t warnings() const { return warnings_; }

 private:
  void tally(Severity severity);

  std::vector<Problem> problems_;
  std::vector<std::string> files_;  // in the order of their first problem
  size_t errors_ = 0;
  size_t warnings_ = 0;
};

// "FILE:LINE:COLUMN: error: text", the column (and the line) left out where
// the problem has none.
std::string formatProblem(const Problem& problem);

// "2 errors, 1 warning".
std::string formatCount(const CheckReport& report);
