#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// What battle-lab check finds in the input files, one line each, as a
// compiler writes them: errors (what skill-battle rejects, and a roster it
// would read in the wrong encoding or with its fields out of place),
// warnings (what it accepts but is almost surely a mistake) and notes
// (what is worth knowing but often meant, such as roster entries that only
// a tournament plays).

enum class Severity { Error, Warning, Note };

// Every warning is of one kind, shown after it ("[speed]"), so that check
// --strict --allow KIND can let the kinds a designer means pass.
struct WarningKind {
  const char* name;
  const char* what;  // for the help
};

inline constexpr WarningKind kWarningKinds[] = {
    {"unknown-field", "an element that is no field, or an attribute"},
    {"number", "a number field whose text is not a whole number in digits"},
    {"level", "a level other than 0, 1 or 2"},
    {"cost", "a cost that does not fit the skill's level, or a token that is no element"},
    {"speed", "a speed that is no speed level"},
    {"maxuse", "a maxuse of 0 or less"},
    {"key", "a buff or debuff token that is no key"},
    {"special", "a special that is no keyword, options without a special"},
    {"option-element", "an option_element the special does not read as given"},
    {"getskill", "a getskill token that names no skill"},
    {"shortname", "two skills with one shortname"},
    {"keep", "a maintained skill with nothing that works while maintained"},
    {"prevent", "a prevent outside 0 to 100"},
    {"breflect", "a breflect other than 0 or 1"},
    {"roster-skill", "a roster token that names no skill"},
    {"roster-shift", "a single-byte character that shifts a shortname string"},
    {"roster-value", "an entry with hp, moves or sense of 0 or less"},
};

// True when name is the name of a kind of kWarningKinds.
bool isWarningKind(std::string_view name);

// One problem at a place: line and column from 1, 0 when there is none
// (a fault of the whole file, or one that the parser gives no column).
struct Problem {
  std::string file;
  uint64_t line = 0;
  uint64_t column = 0;
  Severity severity = Severity::Error;
  std::string text;
  const char* kind = nullptr;  // of a warning: a name of kWarningKinds
};

// A hostile file can hold millions of problems: the report keeps the first
// of them and counts every one.
inline constexpr size_t kMaxListedProblems = 1000;

class CheckReport {
 public:
  void add(Problem problem);
  void error(const std::string& file, uint64_t line, uint64_t column, const std::string& text);
  void warning(const std::string& file, uint64_t line, uint64_t column, const char* kind,
               const std::string& text);
  void note(const std::string& file, uint64_t line, uint64_t column, const std::string& text);

  // False once the list is full: a caller may then count a problem without
  // making its text.
  bool listing() const { return problems_.size() < kMaxListedProblems; }
  void countUnlisted(Severity severity, const char* kind = nullptr);

  // The problems kept, in the order of the files given and, within a file,
  // by line and column (problems at one place in the order they were found).
  std::vector<Problem> listed() const;

  size_t errors() const { return errors_; }
  size_t warnings() const { return warnings_; }
  size_t notes() const { return notes_; }
  size_t problems() const { return errors_ + warnings_ + notes_; }

  // The warnings of kinds not in allowed: those that fail check --strict.
  size_t warningsBesides(const std::vector<std::string>& allowed) const;

 private:
  void tally(Severity severity, const char* kind);

  std::vector<Problem> problems_;
  std::vector<std::string> files_;  // in the order of their first problem
  size_t errors_ = 0;
  size_t warnings_ = 0;
  size_t notes_ = 0;
  std::vector<size_t> warningsOfKind_ = std::vector<size_t>(std::size(kWarningKinds));
};

// "FILE:LINE:COLUMN: error: text", the column (and the line) left out where
// the problem has none; a warning ends with its kind, " [speed]".
std::string formatProblem(const Problem& problem);

// "2 errors, 1 warning", and ", 1 note" when there are notes.
std::string formatCount(const CheckReport& report);
