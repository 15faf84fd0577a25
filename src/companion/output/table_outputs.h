#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

// The files of a command that prints a table: --json FILE with every
// figure, --csv FILE with the table for a spreadsheet. Either may be "-",
// standard output, which then carries that file instead of the table (so
// that it can go down a pipe); only one of them can.
struct TableOutputs {
  std::string json;
  std::string csv;

  // True when the JSON or the CSV goes to standard output.
  bool takeStandardOutput() const;

  // Before any work: refuses an output that is one of inputs or cannot be
  // written, and both on standard output (std::runtime_error).
  void check(const std::vector<std::string>& inputs) const;
};

// Adds --json FILE and --csv FILE; what names what the JSON holds ("every
// figure").
void addTableOutputOptions(CLI::App& command, TableOutputs& outputs, const std::string& what);
