/*
 * Turns the text K/N into a shard and back, refusing what is not two plain numbers in range, so
 * that the count of a shard it gives can divide match indexes.
 */
#include "companion/tournament/shard.h"

#include <charconv>

namespace {

// A decimal number of digits only, from 1 to kMaxShards.
std::optional<uint64_t> shardNumber(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < 1 || value > kMaxShards) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<Shard> parseShard(std::string_view text) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::optional<uint64_t> index = shardNumber(text.substr(0, slash));
  // The first slash splits the text, so "1/2/3" leaves "2/3" here, where the number stops short of
  // the end and the whole is refused.
  const std::optional<uint64_t> count = shardNumber(text.substr(slash + 1));
  if (!index || !count || *index > *count) return std::nullopt;
  return Shard{*index, *count};
}

std::string shardText(const Shard& shard) {
  return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}
