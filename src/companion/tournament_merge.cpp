/*
 * Adds shard results into one tournament. ShardMerger takes the first shard as its base; add
 * checks each later one against it, records its index and path in paths_, then sums its records
 * into whole_ place by place. whole gives the result out once the indices 1 to count_ are all
 * present. Refusals are thrown as std::runtime_error.
 */
#include "companion/tournament_merge.h"

#include <map>
#include <stdexcept>

#include "companion/shard.h"

namespace {

// The fields that say which record it is must agree between shards.
template <typename Record, size_t N>
bool sameNames(const Record& a, const Record& b, const JsonField<Record> (&fields)[N]) {
  // Only Name fields count; totals differ between shards by nature. The visit compares through
  // whichever member pointer type the field holds.
  for (const JsonField<Record>& field : fields) {
    if (field.role != JsonRole::Name) continue;
    const bool same = std::visit([&](auto member) { return a.*member == b.*member; }, field.member);
    if (!same) return false;
  }
  return true;
}

template <typename Record, size_t N>
bool sameRecords(const std::vector<Record>& a, const std::vector<Record>& b,
                 const JsonField<Record> (&fields)[N]) {
  // Sizes first, as the loop indexes b by a's length. The records must also stand in the same
  // order.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!sameNames(a[i], b[i], fields)) return false;
  }
  return true;
}

// What makes two shards parts of one tournament, or the first difference.
const char* difference(const Tournament& a, const Tournament& b) {
  // The text returned goes into the error message; null means no difference was found.
  if (a.seed != b.seed) return "seed";
  if (a.matches != b.matches) return "matches";
  if (a.catalogueSha256 != b.catalogueSha256) return "catalogue_sha256";
  if (a.rosterSha256 != b.rosterSha256) return "roster_sha256";
  if (!sameRecords(a.entries, b.entries, kEntryJsonFields)) return "entries";
  if (!sameRecords(a.pairs, b.pairs, kPairJsonFields)) return "pairs";
  if (!sameRecords(a.skills, b.skills, kSkillJsonFields)) return "skills";
  return nullptr;
}

Shard shardOf(const ShardFile& file) {
  if (!file.tournament.shard) {
    throw std::runtime_error(file.path + ": not a shard (it has no \"" + kShardKey + "\" field)");
  }
  const std::optional<Shard> shard = parseShard(*file.tournament.shard);
  if (!shard) {
    throw std::runtime_error(file.path + ": the shard \"" + *file.tournament.shard +
                             "\" is not K/N");
  }
  return *shard;
}

}  // namespace

void ShardMerger::add(const ShardFile& file) {
  const Shard shard = shardOf(file);
  if (!whole_) {
    firstPath_ = file.path;
    count_ = shard.count;
    whole_ = file.tournament;
    whole_->shard.reset();
  } else {
    if (shard.count != count_) {
      throw std::runtime_error(file.path + ": shard " + shardText(shard) + " of " +
                               std::to_string(shard.count) + ", but " + firstPath_ + " is one of " +
                               std::to_string(count_));
    }
    // whole_ may already hold sums of earlier shards; that does not disturb the check, as records
    // are matched by Name fields alone.
    if (const char* field = difference(*whole_, file.tournament)) {
      throw std::runtime_error(file.path + ": a shard of another tournament than " + firstPath_ +
                               " (" + field + " differ)");
    }
  }
  // emplace leaves an existing entry as it is, so at->second is the path given earlier. This
  // stands before the sums, so a repeated shard is not counted twice.
  const auto [at, added] = paths_.emplace(shard.index, file.path);
  if (!added) {
    throw std::runtime_error(file.path + ": shard " + shardText(shard) + " is given twice (also " +
                             at->second + ")");
  }
  // The first shard is whole_ already; adding it again would turn 10 wins into 20.
  if (paths_.size() == 1) return;
  addTotals(whole_->entries, file.tournament.entries, kEntryJsonFields);
  addTotals(whole_->pairs, file.tournament.pairs, kPairJsonFields);
  addTotals(whole_->skills, file.tournament.skills, kSkillJsonFields);
}

Tournament ShardMerger::whole() const {
  if (!whole_) throw std::runtime_error("no shards to merge");
  // Stops at the lowest gap: with shards 1 and 3 of 3 given, shard 2 is reported missing, 2 of 3
  // given.
  for (uint64_t index = 1; index <= count_; ++index) {
    if (!paths_.count(index)) {
      throw std::runtime_error("shard " + shardText(Shard{index, count_}) + " is missing (" +
                               std::to_string(paths_.size()) + " of " + std::to_string(count_) +
                               " given)");
    }
  }
  return *whole_;
}

Tournament mergeShards(const std::vector<ShardFile>& shards) {
  ShardMerger merger;
  for (const ShardFile& file : shards) merger.add(file);
  return merger.whole();
}
