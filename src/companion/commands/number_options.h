#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "companion/tournament/shard.h"

// The number options of battle-lab's subcommands. Each is read once, from
// its text, as decimal digits, into the value it sets: the library's own
// conversion takes a leading 0 for octal (--seed 010 would play seed 8 and
// --seed 09 be no number) and its messages speak of doubles ("not in range
// 0.000000 to 1.79769e+308"). A text that is not what is wanted ends the
// parse with one message that names the option and says what is wanted.
// names are the option's names as the library takes them ("--matches,-m").

// Adds an option of one text that read turns into its value: read stores
// the value and returns "", or returns what is wrong with the text.
CLI::Option* addReadOption(CLI::App& command, const std::string& names,
                           const std::string& description,
                           std::function<std::string(const std::string&)> read);

// --seed: a whole number from 0 to 4294967295, as the clock's seconds are
// taken modulo 2^32.
CLI::Option* addSeedOption(CLI::App& command, std::optional<uint32_t>& seed,
                           const std::string& description);

// A count from least to most, called what in the message ("match count").
CLI::Option* addCountOption(CLI::App& command, const std::string& names, uint64_t& count,
                            const std::string& what, uint64_t least, uint64_t most,
                            const std::string& description);

// --jobs,-j: the threads to start, 1 to kMaxJobs; jobs stays 0 (one for
// each CPU this process may use, see jobsOrCores) when the option is not
// given.
CLI::Option* addJobsOption(CLI::App& command, unsigned& jobs, const std::string& description);

// Roster entries, comma-separated, each a whole number from 1 (entries are
// counted in file order): exactly wanted of them, or any number for 0. An
// empty entry ("1,,2", "1,2,") is refused, not skipped.
CLI::Option* addEntriesOption(CLI::App& command, const std::string& names,
                              std::vector<size_t>& entries, size_t wanted,
                              const std::string& description);

// --shard: K/N of a tournament, with 1 <= K <= N <= kMaxShards.
CLI::Option* addShardOption(CLI::App& command, std::optional<Shard>& shard,
                            const std::string& description);

// --turn: a whole number within 64 bits, with an optional sign (whether the
// log has that turn is said once the log is read).
CLI::Option* addTurnOption(CLI::App& command, std::optional<int64_t>& turn,
                           const std::string& description);

// The seed a --seed option gave, or else the clock's seconds (modulo 2^32),
// as skill-battle seeds itself; a seed taken from the clock is said on
// standard output ("seed N"), or on standard error when standard output
// carries a file (--json -).
uint32_t seedOrClock(const std::optional<uint32_t>& given, bool outputTaken = false);
