/*
 * Loads a JSON file in two steps, first its text and then the value of that text. The second
 * checks the size again, before parsing, because its text need not come from the first. Failures
 * found in either are thrown as a TournamentError that begins with the file's name.
 */
#include "companion/tournament/json_file.h"

#include <cstring>
#include <optional>

#include "catalogue/whole_file.h"
#include "companion/tournament/json_fields.h"

namespace {

[[noreturn]] void refuseAsTooLarge(const std::string& displayName, const JsonFileLimits& limits) {
  // The shift turns bytes into MiB: a limit of 67108864 reads as 64.
  throw TournamentError(displayName + ": larger than " + std::to_string(limits.maxBytes >> 20) +
                        " MiB: " + std::string(limits.refusal));
}

}  // namespace

std::string readJsonFileText(const std::string& path, const JsonFileLimits& limits) {
  std::string text;
  const FileReadResult result = readWholeFile(path, limits.maxBytes, text);
  switch (result.status) {
    case FileReadStatus::CannotOpen:
      throw TournamentError(path + ": cannot open the file: " + std::strerror(result.errorNumber));
    case FileReadStatus::CannotRead:
      throw TournamentError(path + ": cannot read the file: " + std::strerror(result.errorNumber));
    case FileReadStatus::TooLarge:
      // Never returns, so control cannot fall into the case below.
      refuseAsTooLarge(path, limits);
    case FileReadStatus::Read:
      break;
  }
  return text;
}

nlohmann::json parseJsonFileText(std::string_view text, const std::string& displayName,
                                 const JsonFileLimits& limits) {
  if (text.size() > limits.maxBytes) refuseAsTooLarge(displayName, limits);
  JsonFault fault;
  std::optional<nlohmann::json> document = readJsonDocument(text, limits.bounds, fault);
  if (!document) {
    if (fault.line == 0) throw TournamentError(displayName + ": " + fault.what);
    throw TournamentError(displayName + ": line " + std::to_string(fault.line) + ": " + fault.what);
  }
  return std::move(*document);
}
