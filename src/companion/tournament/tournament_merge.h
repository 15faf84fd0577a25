#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "companion/tournament/tournament.h"

// One shard's figures and the file they came from, for messages.
struct ShardFile {
  std::string path;
  Tournament tournament;
};

// Adds shards up one at a time, so that a merge holds two tournaments at
// most, however many shards there are. add() throws as mergeShards does for
// a file that is no shard, another tournament's shard or one given twice;
// whole() for a missing one.
class ShardMerger {
 public:
  void add(const ShardFile& file);
  Tournament whole() const;

 private:
  std::optional<Tournament> whole_;  // the sum so far, from the first shard
  std::string firstPath_;
  uint64_t count_ = 0;
  std::map<uint64_t, std::string> paths_;  // by shard index
};

// Adds the shards K/N, K = 1 .. N, of one tournament up into the figures of
// the whole, exactly as the unsharded run gives them (no shard field): the
// totals added up, and each pair's example of a kind the one of lowest
// match index. Throws std::runtime_error, naming the file, for a file that
// is no shard, shards of different tournaments (seed, matches, digests,
// entries, pairs, skills or entry_skills differ), a shard given twice, or a
// missing one.
Tournament mergeShards(const std::vector<ShardFile>& shards);
