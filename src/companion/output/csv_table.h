#pragma once

#include <string>
#include <string_view>
#include <vector>

// Tables for spreadsheets (--csv FILE), as RFC 4180 has them: a header
// record, then one record a row, fields separated by commas and every
// record ended by CR LF. A field that holds a comma, a double quote, a CR
// or an LF is put in double quotes, its own quotes doubled. Text stays as
// given (names are UTF-8). Every command that prints a table writes its
// CSV with this.
class CsvTable {
 public:
  explicit CsvTable(std::vector<std::string> header);

  // A row of as many fields as the header has (fewer are filled with empty
  // fields, more are an error of the caller and cut).
  void addRow(std::vector<std::string> fields);

  // The whole table, header first.
  std::string text() const;

 private:
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
};

// One field as a CSV record holds it, quoted where it must be.
std::string csvField(std::string_view field);

// A number for a spreadsheet: a rate as a fraction with six decimals
// ("0.806667"), read alike by every locale's import.
std::string csvFraction(double value);
