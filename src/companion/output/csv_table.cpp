/*
 * Collects rows in memory and renders them as one CSV string, header first, quoting fields only
 * when the text is made.
 */
#include "companion/output/csv_table.h"

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kRecordEnd = "\r\n";

std::string record(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += csvField(fields[i]);
  }
  return line + kRecordEnd;
}

}  // namespace

CsvTable::CsvTable(std::vector<std::string> header) : header_(std::move(header)) {}

void CsvTable::addRow(std::vector<std::string> fields) {
  // Keeps each row as wide as the header: with three columns, a row of two fields gains an empty
  // third.
  fields.resize(header_.size());
  rows_.push_back(std::move(fields));
}

std::string CsvTable::text() const {
  std::string text = record(header_);
  for (const std::vector<std::string>& row : rows_) text += record(row);
  return text;
}

std::string csvField(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (const char c : field) {
    // A quote is written twice, so a"b comes out as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csvFraction(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}
