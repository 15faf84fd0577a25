#include "companion/output/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "combatants/log_file.h"
#include "companion/output/standard_output.h"

// Pages and JSON go down the way the battle log does: under a temporary
// name beside the destination, put in place by one rename when whole, with
// links followed, permission bits kept and the temporary file removed on
// failure or signal.
void writeFileAtomically(const std::string& path, std::string_view bytes) {
  if (isStandardStream(path)) return writeStdout(std::string(bytes));
  const auto failure = [&path](const char* step) {
    return std::runtime_error(path + ": cannot write: " + step + ": " + std::strerror(errno));
  };
  LogFile file;
  if (!file.create(path)) throw failure("cannot create the file");
  if (!file.write(bytes.data(), bytes.size())) {
    const auto error = failure("write failed");
    file.discard();
    throw error;
  }
  if (!file.commit()) throw failure("cannot put the file in place");
}
