#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One of count shards of a tournament: shard index (from 1) plays the
// matches m of every pair with m mod count = index - 1. Written "K/N".
struct Shard {
  uint64_t index = 1;
  uint64_t count = 1;

  bool operator==(const Shard&) const = default;
};

// The most shards a tournament splits into.
inline constexpr uint64_t kMaxShards = 1000000;

// "K/N" with 1 <= K <= N <= kMaxShards, digits only; nothing otherwise.
std::optional<Shard> parseShard(std::string_view text);

std::string shardText(const Shard& shard);

// Whether shard plays match m of a pair.
inline bool playsMatch(const Shard& shard, uint64_t m) {
  return m % shard.count == shard.index - 1;
}

// How many of the matches 0 .. matches - 1 of a pair the shard plays.
inline uint64_t matchesOfShard(const Shard& shard, uint64_t matches) {
  const uint64_t first = shard.index - 1;
  return first < matches ? (matches - first - 1) / shard.count + 1 : 0;
}
