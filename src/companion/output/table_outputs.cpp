/*
 * Holds the rules for a table command's two output files: addTableOutputOptions binds the options
 * to a TableOutputs, and after parsing check is to be called before the work starts.
 */
#include "companion/output/table_outputs.h"

#include <stdexcept>

#include "companion/output/file_options.h"
#include "companion/output/standard_output.h"

bool TableOutputs::takeStandardOutput() const {
  return isStandardStream(json) || isStandardStream(csv);
}

void TableOutputs::check(const std::vector<std::string>& inputs) const {
  // This clash is looked for here because checkOutput sees one output at a time and lets standard
  // output pass.
  if (isStandardStream(json) && isStandardStream(csv)) {
    throw std::runtime_error("--json - and --csv -: only one of them can go to standard output");
  }
  // An empty text means the option was not given, since the fileName validator refuses an empty
  // argument.
  if (!json.empty()) checkOutput("--json", json, inputs);
  if (!csv.empty()) checkOutput("--csv", csv, inputs);
}

void addTableOutputOptions(CLI::App& command, TableOutputs& outputs, const std::string& what) {
  command
      .add_option("--json", outputs.json,
                  "write " + what + " as JSON to FILE (-: to standard output, without the table)")
      ->check(fileName())
      ->type_name("FILE");
  command
      .add_option("--csv", outputs.csv,
                  "write the table for a spreadsheet to FILE (CSV; -: to standard output)")
      ->check(fileName())
      ->type_name("FILE");
}
