/*
 * Holds a failed JSON write back as text and throws it only once the table is out; an empty path
 * skips the JSON and the building of it.
 */
#include "companion/commands/figures_output.h"

#include <stdexcept>

#include "companion/output/atomic_file.h"
#include "companion/output/standard_output.h"

void writeFiguresAndTable(const std::string& jsonPath, const std::function<std::string()>& json,
                          const std::string& table) {
  std::string unwritten;
  if (!jsonPath.empty()) {
    try {
      // json() runs inside the try as well, so a runtime_error from building the text is held back
      // too.
      writeFileAtomically(jsonPath, json());
    } catch (const std::runtime_error& e) {
      unwritten = e.what();
    }
  }
  writeStdout(table);
  if (!unwritten.empty()) {
    throw std::runtime_error(unwritten + " (the table is on standard output)");
  }
}
