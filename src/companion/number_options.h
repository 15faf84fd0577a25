#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

// Checks for the numbers battle-lab's options take, with messages that say
// what is wanted: the library's own speak of doubles ("not in range
// 0.000000 to 1.79769e+308") or only of a failed conversion. Each runs on
// the option's text, before it is converted.

// A roster entry: a whole number from 1 (entries are counted in file order).
CLI::Validator entryNumber();

// A seed: a whole number from 0 to 4294967295, as the clock's seconds are
// taken modulo 2^32.
CLI::Validator seedNumber();

// A count from least to most, called what in the message ("match count").
CLI::Validator countNumber(const std::string& what, uint64_t least, uint64_t most);

// A shard K/N of a tournament, with 1 <= K <= N <= kMaxShards.
CLI::Validator shardNumbers();

// The seed a --seed option gave, or else the clock's seconds (modulo 2^32),
// as skill-battle seeds itself; a seed taken from the clock is said on
// standard output ("seed N").
uint32_t seedOrClock(const std::optional<uint32_t>& given);

// A turn: a whole number within 64 bits (whether the log has it is said
// once the log is read).
CLI::Validator turnNumber();
