#pragma once

#include <string>
#include <vector>

#include "companion/tournament.h"

// One shard's figures and the file they came from, for messages.
struct ShardFile {
  std::string path;
  Tournament tournament;
};

// Adds the shards K/N, K = 1 .. N, of one tournament up into the figures of
// the whole, exactly as the unsharded run gives them (no shard field).
// Throws std::runtime_error, naming the file, for a file that is no shard,
// shards of different tournaments (seed, matches, digests, entries, pairs
// or skills differ), a shard given twice, or a missing one.
Tournament mergeShards(const std::vector<ShardFile>& shards);
