/*
 * Reads option values as numbers, lists and shards, and refuses a bad one with a message that
 * quotes it. Each adder gives addReadOption a small reader, which either stores the value and
 * returns an empty string or returns the problem, to be thrown as a CLI::ValidationError under the
 * option's name. The variables are captured by reference, so they must outlive the parse.
 * seedOrClock belongs after the parse, when it is known whether a seed was given.
 */
#include "companion/commands/number_options.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "companion/output/standard_output.h"
#include "companion/parallel/thread_count.h"

namespace {

// The whole text as a decimal number of type T, or nothing (a fraction,
// trailing text, a value beyond T; a sign unless T is signed).
template <typename T>
std::optional<T> wholeNumber(std::string_view text) {
  T value{};
  const char* const end = text.data() + text.size();
  // from_chars skips no spaces and stops at the first character it cannot use: "12x" stops before
  // the end and is refused. "4294967296" read as uint32_t is out of range and sets the error.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The name an option is called by in messages: its first long name.
std::string longName(const std::string& names) {
  size_t start = 0;
  while (start < names.size()) {
    const size_t comma = names.find(',', start);
    // With no comma left the count is npos - start, which substr cuts at the end of the text.
    // "--jobs,-j" and "-j,--jobs" both give "--jobs".
    const std::string name = names.substr(start, comma - start);
    if (name.rfind("--", 0) == 0) return name;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Without a long name the first name stands in, so a message still has something to call the
  // option by.
  return names.substr(0, names.find(','));
}

std::string entryProblem(std::string_view text) {
  return "'" + std::string(text) + "' is no roster entry (entries are counted from 1)";
}

}  // namespace

CLI::Option* addReadOption(CLI::App& command, const std::string& names,
                           const std::string& description,
                           std::function<std::string(const std::string&)> read) {
  // The name is worked out now and copied into the callback, which runs during the parse, when
  // names may be gone.
  const std::string name = longName(names);
  return command.add_option(
      names,
      [name, read = std::move(read)](const CLI::results_t& results) {
        // The library lets one text through for an option of one value.
        const std::string problem = read(results.empty() ? std::string() : results.front());
        // An empty problem means that the value was accepted and stored; any other text becomes
        // the message.
        if (!problem.empty()) throw CLI::ValidationError(name, problem);
        return true;
      },
      description);
}

CLI::Option* addSeedOption(CLI::App& command, std::optional<uint32_t>& seed,
                           const std::string& description) {
  return addReadOption(command, "--seed", description,
                       [&seed](const std::string& text) -> std::string {
                         // "-1" is refused because from_chars takes no minus sign for an unsigned
                         // type. When the option is absent this never runs and seed stays empty,
                         // which seedOrClock takes as a call for the clock.
                         seed = wholeNumber<uint32_t>(text);
                         if (seed) return "";
                         return "'" + text + "' is no seed (a whole number from 0 to 4294967295)";
                       })
      ->type_name("N");
}

CLI::Option* addCountOption(CLI::App& command, const std::string& names, uint64_t& count,
                            const std::string& what, uint64_t least, uint64_t most,
                            const std::string& description) {
  return addReadOption(command, names, description,
                       [&count, what, least, most](const std::string& text) -> std::string {
                         const std::optional<uint64_t> read = wholeNumber<uint64_t>(text);
                         // Both bounds are included, and count changes only on success, so a
                         // refused value leaves the default as it was.
                         if (read && *read >= least && *read <= most) {
                           count = *read;
                           return "";
                         }
                         return "'" + text + "' is no " + what + " (a whole number from " +
                                std::to_string(least) + " to " + std::to_string(most) + ")";
                       })
      ->type_name("COUNT");
}

CLI::Option* addJobsOption(CLI::App& command, unsigned& jobs, const std::string& description) {
  const std::string described =
      description +
      " (default: one per CPU this process may use: its affinity mask, as taskset or a batch "
      "system sets it, within its cgroup's CPU quota)";
  return addReadOption(command, "--jobs,-j", described,
                       [&jobs](const std::string& text) -> std::string {
                         const std::optional<unsigned> read = wholeNumber<unsigned>(text);
                         // A 0 is refused, which leaves 0 free for a caller to mean that no count
                         // was given. The default text below serves the help only and stores
                         // nothing.
                         if (read && *read >= 1 && *read <= kMaxJobs) {
                           jobs = *read;
                           return "";
                         }
                         return "'" + text + "' is no thread count (a whole number from 1 to " +
                                std::to_string(kMaxJobs) + ")";
                       })
      ->default_str("usable CPUs")
      ->type_name("J");
}

CLI::Option* addEntriesOption(CLI::App& command, const std::string& names,
                              std::vector<size_t>& entries, size_t wanted,
                              const std::string& description) {
  return addReadOption(
      command, names, description, [&entries, wanted](const std::string& text) -> std::string {
        // The entries gather in a list of their own and are moved out only once the whole text has
        // passed, so a refusal leaves the caller's list untouched.
        std::vector<size_t> read;
        size_t start = 0;
        for (;;) {
          const size_t comma = text.find(',', start);
          // "3,12" gives "3" and then "12". "3,12," leaves start at the end of the text, where the
          // view is empty, so the trailing comma is refused; an empty text is refused the same
          // way.
          const std::string_view entry = std::string_view(text).substr(
              start, comma == std::string::npos ? comma : comma - start);
          if (entry.empty()) {
            return "'" + text + "' has an empty entry (entries are separated by single commas)";
          }
          const std::optional<size_t> number = wholeNumber<size_t>(entry);
          // Only the lower end is tested here, because this reader does not know how many entries
          // the roster has.
          if (!number || *number < 1) return entryProblem(entry);
          read.push_back(*number);
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
        // A wanted of 0 accepts a list of any length; the loop has already made sure of at least
        // one entry.
        if (wanted != 0 && read.size() != wanted) {
          return "'" + text + "' is not " + std::to_string(wanted) +
                 " roster entries separated by commas";
        }
        entries = std::move(read);
        return "";
      });
}

CLI::Option* addShardOption(CLI::App& command, std::optional<Shard>& shard,
                            const std::string& description) {
  return addReadOption(command, "--shard", description,
                       [&shard](const std::string& text) -> std::string {
                         shard = parseShard(text);
                         if (shard) return "";
                         return "'" + text +
                                "' is not K/N with 1 <= K <= N <= " + std::to_string(kMaxShards);
                       })
      ->type_name("K/N");
}

CLI::Option* addTurnOption(CLI::App& command, std::optional<int64_t>& turn,
                           const std::string& description) {
  return addReadOption(command, "--turn", description,
                       [&turn](const std::string& text) -> std::string {
                         // from_chars takes a minus sign but not a plus.
                         const bool plus =
                             !text.empty() && text[0] == '+' && (text.size() < 2 || text[1] != '-');
                         // "+5" is read as "5". For "+-5" the plus is kept, so from_chars stops at
                         // once and refuses it; with the plus dropped it would pass as -5.
                         turn = wholeNumber<int64_t>(std::string_view(text).substr(plus ? 1 : 0));
                         if (turn) return "";
                         return "'" + text + "' is no turn number";
                       })
      ->type_name("N");
}

// A given seed is returned silently. A seed from the clock is also printed, since without that
// line the run could not be repeated with --seed; outputTaken sends the line to standard error and
// keeps it out of what the command writes to standard output.
uint32_t seedOrClock(const std::optional<uint32_t>& given, bool outputTaken) {
  if (given) return *given;
  // The cast keeps the low 32 bits, so the printed value is one that --seed accepts. The clock
  // counts whole seconds, so two runs started within the same second get the same seed.
  const uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
  const std::string line = "seed " + std::to_string(seed) + "\n";
  if (outputTaken) {
    std::fputs(line.c_str(), stderr);
  } else {
    writeStdout(line);
  }
  return seed;
}
