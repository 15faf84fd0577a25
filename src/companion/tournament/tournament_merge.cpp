/*
 * Sums the shards of one tournament into a copy of the first one, taking them one at a time. Each
 * later shard must have the same count and the same identifying fields as the sum, a new index,
 * and totals that still fit in 64 bits; these checks come before the additions, so a refused shard
 * leaves the sum as it was. The sum is handed out once each index from 1 to the count has been
 * seen. Shards may come in any order.
 */
#include "companion/tournament/tournament_merge.h"

#include <map>
#include <stdexcept>

#include "companion/tournament/shard.h"
#include "companion/text/text_excerpt.h"

namespace {

// The fields that say which record it is must agree between shards.
template <typename Record, size_t N>
bool sameNames(const Record& a, const Record& b, const JsonField<Record> (&fields)[N]) {
  for (const JsonField<Record>& field : fields) {
    if (field.role != JsonRole::Name) continue;
    // The members are of several types, numbers and texts, so the comparison is generic over the
    // member pointer the variant holds.
    const bool same = std::visit([&](auto member) { return a.*member == b.*member; }, field.member);
    if (!same) return false;
  }
  return true;
}

template <typename Record, size_t N>
bool sameRecords(const std::vector<Record>& a, const std::vector<Record>& b,
                 const JsonField<Record> (&fields)[N]) {
  // Compares place by place: the same records in another order count as different, because the
  // totals are later added by position.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!sameNames(a[i], b[i], fields)) return false;
  }
  return true;
}

// What makes two shards parts of one tournament, or the first difference.
const char* difference(const Tournament& a, const Tournament& b) {
  // The name returned goes into the caller's message; null means the two match. Totals, examples
  // and the shard text are left out, as they differ between shards by nature.
  if (a.seed != b.seed) return "seed";
  if (a.matches != b.matches) return "matches";
  if (a.catalogueSha256 != b.catalogueSha256) return "catalogue_sha256";
  if (a.rosterSha256 != b.rosterSha256) return "roster_sha256";
  if (!sameRecords(a.entries, b.entries, kEntryJsonFields)) return "entries";
  if (!sameRecords(a.pairs, b.pairs, kPairJsonFields)) return "pairs";
  if (!sameRecords(a.skills, b.skills, kSkillJsonFields)) return "skills";
  if (!sameRecords(a.entrySkills, b.entrySkills, kEntrySkillJsonFields)) return kEntrySkillsKey;
  return nullptr;
}

Shard shardOf(const ShardFile& file) {
  if (!file.tournament.shard) {
    throw std::runtime_error(file.path + ": not a shard (it has no \"" + kShardKey + "\" field)");
  }
  // The text comes from the file, so the message below quotes it only as an excerpt.
  const std::optional<Shard> shard = parseShard(*file.tournament.shard);
  if (!shard) {
    throw std::runtime_error(file.path + ": the shard \"" + textExcerpt(*file.tournament.shard) +
                             "\" is not K/N");
  }
  return *shard;
}

// Refuses a shard whose totals, added to the sum so far, would not fit:
// checked for all three arrays before any is added.
template <typename Record, size_t N>
void refuseOverflow(const ShardFile& file, const char* key, const std::vector<Record>& whole,
                    const std::vector<Record>& shard, const JsonField<Record> (&fields)[N]) {
  if (const std::optional<TotalsOverflow> overflow = overflowingTotal(whole, shard, fields)) {
    throw std::runtime_error(file.path + ": " + key + "[" + std::to_string(overflow->index) + "]." +
                             overflow->key + ": the sum over the shards does not fit in 64 bits");
  }
}

}  // namespace

void ShardMerger::add(const ShardFile& file) {
  const Shard shard = shardOf(file);
  if (!whole_) {
    firstPath_ = file.path;
    count_ = shard.count;
    whole_ = file.tournament;
    // The sum stands for the whole tournament, so it drops the first shard's own K/N.
    whole_->shard.reset();
  } else {
    // Different counts split the matches differently: 1/2 holds matches 0, 2, 4 and 2/3 holds 1,
    // 4, 7, so match 4 would be counted twice.
    if (shard.count != count_) {
      throw std::runtime_error(file.path + ": shard " + shardText(shard) + " of " +
                               std::to_string(shard.count) + ", but " + firstPath_ + " is one of " +
                               std::to_string(count_));
    }
    if (const char* field = difference(*whole_, file.tournament)) {
      throw std::runtime_error(file.path + ": a shard of another tournament than " + firstPath_ +
                               " (" + field + " differ)");
    }
  }
  if (const auto at = paths_.find(shard.index); at != paths_.end()) {
    throw std::runtime_error(file.path + ": shard " + shardText(shard) + " is given twice (also " +
                             at->second + ")");
  }
  // For the first shard paths_ is still empty: its figures are already in whole_ and adding them
  // would double them.
  if (!paths_.empty()) {
    refuseOverflow(file, kEntriesKey, whole_->entries, file.tournament.entries, kEntryJsonFields);
    refuseOverflow(file, kPairsKey, whole_->pairs, file.tournament.pairs, kPairJsonFields);
    refuseOverflow(file, kSkillsKey, whole_->skills, file.tournament.skills, kSkillJsonFields);
    refuseOverflow(file, kEntrySkillsKey, whole_->entrySkills, file.tournament.entrySkills,
                   kEntrySkillJsonFields);
    addTotals(whole_->entries, file.tournament.entries, kEntryJsonFields);
    addTotals(whole_->pairs, file.tournament.pairs, kPairJsonFields);
    addTotals(whole_->skills, file.tournament.skills, kSkillJsonFields);
    addTotals(whole_->entrySkills, file.tournament.entrySkills, kEntrySkillJsonFields);
    // The example of a kind is the match of lowest index in any shard.
    for (size_t p = 0; p < whole_->pairs.size(); ++p) {
      keepFirstExamples(whole_->pairs[p].examples, file.tournament.pairs[p].examples);
    }
  }
  // Noted last, so a refused file does not count as given.
  paths_.emplace(shard.index, file.path);
}

Tournament ShardMerger::whole() const {
  // Without this check the loop would pass with a count of 0 and an empty optional would be read.
  if (!whole_) throw std::runtime_error("no shards to merge");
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
