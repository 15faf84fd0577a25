/*
 * Builds CLI11 validators that test an option's text before conversion, handing back an empty
 * string to accept it or the error message to refuse it. The number checks go through one strict
 * parser and then apply their own range, while the shard check leaves both to parseShard. The
 * texts themselves are left unchanged, so the later conversion sees what the user typed.
 */
#include "companion/number_options.h"

#include <charconv>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "companion/shard.h"
#include "companion/standard_output.h"

namespace {

// The whole text as a number of type T, or nothing (a sign, a fraction,
// trailing text or a value beyond T).
template <typename T>
std::optional<T> wholeNumber(const std::string& text) {
  T value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // An empty text or an overflow sets error; "12x" parses as 12 but stops at the x, before end. A
  // minus is read only when T is signed.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

CLI::Validator entryNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::optional<uint64_t> entry = wholeNumber<uint64_t>(text);
        if (entry && *entry >= 1 && *entry <= std::numeric_limits<size_t>::max()) return "";
        return "'" + text + "' is no roster entry (entries are counted from 1)";
      },
      "ENTRY");
}

CLI::Validator seedNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (wholeNumber<uint32_t>(text)) return "";
        return "'" + text + "' is no seed (a whole number from 0 to 4294967295)";
      },
      "SEED");
}

// The bounds and the name are captured by copy, because the check runs during parsing, after this
// call has returned.
CLI::Validator countNumber(const std::string& what, uint64_t least, uint64_t most) {
  return CLI::Validator(
      [what, least, most](std::string& text) -> std::string {
        const std::optional<uint64_t> count = wholeNumber<uint64_t>(text);
        if (count && *count >= least && *count <= most) return "";
        return "'" + text + "' is no " + what + " (a whole number from " + std::to_string(least) +
               " to " + std::to_string(most) + ")";
      },
      "COUNT");
}

CLI::Validator shardNumbers() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (parseShard(text)) return "";
        return "'" + text + "' is not K/N with 1 <= K <= N <= " + std::to_string(kMaxShards);
      },
      "K/N");
}

uint32_t seedOrClock(const std::optional<uint32_t>& given) {
  if (given) return *given;
  // The cast keeps the low 32 bits, so the result is in the range seedNumber accepts.
  const uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
  writeStdout("seed " + std::to_string(seed) + "\n");
  return seed;
}

CLI::Validator turnNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // A leading + is allowed by the conversion that follows.
        const std::string digits = !text.empty() && text[0] == '+' ? text.substr(1) : text;
        // The type is signed, so "-3" passes here, and "+5" is tested as "5".
        if (wholeNumber<int64_t>(digits)) return "";
        return "'" + text + "' is no turn number";
      },
      "TURN");
}
