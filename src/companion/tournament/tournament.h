#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A tournament's figures as a value: what `battle-lab tournament` plays,
// writes as JSON and prints, what `merge` adds up from shards and what the
// reader gives back. Everything is a total over the matches played, never a
// mean, so that the figures of shards add up exactly to the whole.

// One roster entry's totals over all its matches, either side.
struct EntryTotals {
  uint64_t entry = 0;  // from 1, in roster order
  std::string name;    // UTF-8
  uint64_t matches = 0;
  uint64_t wins = 0;
  uint64_t losses = 0;
  uint64_t doubleKnockouts = 0;
  uint64_t undecided = 0;
  uint64_t aheadOnPoints = 0;  // undecided matches it ended with more hit points

  bool operator==(const EntryTotals&) const = default;
};

// The kinds of match a pair keeps an example of, so that a designer can go
// from a figure to a match: the first win of each side, the first double
// knock-out, the first undecided match and the first a bound stopped (which
// is also one of the others).
enum class ExampleKind { FirstWins, SecondWins, DoubleKnockout, Undecided, Bounded };
inline constexpr size_t kExampleKinds = 5;
// Their keys in a pair's "examples" object, in the order of the kinds.
inline constexpr const char* kExampleKeys[kExampleKinds] = {
    "first_wins", "second_wins", "double_knockout", "undecided", "bounded"};

// One example: match m of the pair (seed + m modulo 2^32, the match `battle-lab
// replay --seed SEED --pair FIRST,SECOND` plays) and the last turn it played.
// A pair keeps the one of lowest m of each kind, which is the same for any
// number of threads and, the lower of two, for shards added up.
struct ExampleMatch {
  uint64_t match = 0;
  uint64_t seed = 0;
  uint64_t turns = 0;

  bool operator==(const ExampleMatch&) const = default;
};

using PairExamples = std::array<std::optional<ExampleMatch>, kExampleKinds>;

// Keeps in into the example of lower match index of each kind.
inline void keepFirstExamples(PairExamples& into, const PairExamples& from) {
  for (size_t k = 0; k < kExampleKinds; ++k) {
    if (from[k] && (!into[k] || from[k]->match < into[k]->match)) into[k] = from[k];
  }
}

// One ordered pair: first plays the first side.
struct PairTotals {
  uint64_t first = 0;
  uint64_t second = 0;
  uint64_t matches = 0;
  uint64_t firstWins = 0;
  uint64_t secondWins = 0;
  uint64_t doubleKnockouts = 0;
  uint64_t undecided = 0;
  uint64_t firstAhead = 0;  // undecided, the first side with more hit points
  uint64_t secondAhead = 0;
  uint64_t even = 0;
  uint64_t turnsTotal = 0;  // the last turn played, added over the matches
  int64_t firstHpTotal = 0;
  int64_t secondHpTotal = 0;
  uint64_t boundedMatches = 0;  // matches a bound stopped (cycles in a turn, log lines)
  PairExamples examples;        // written as the pair's "examples" object

  bool operator==(const PairTotals&) const = default;
};

// One catalogue skill's totals over all matches.
struct SkillTotals {
  uint64_t skill = 0;     // from 1, in catalogue order
  std::string shortname;  // UTF-8
  std::string name;       // UTF-8
  uint64_t uses = 0;
  int64_t damage = 0;
  int64_t cure = 0;
  uint64_t matchesUsed = 0;   // side-matches with at least one use
  uint64_t winsWhenUsed = 0;  // of those, the ones that side won

  bool operator==(const SkillTotals&) const = default;
};

// One entry's figures of one skill it holds: a skill of its list, or one
// that it can acquire from them. The skill's totals are the sums of its
// holders', so a shortname held by several entries is told apart by holder.
struct EntrySkillTotals {
  uint64_t entry = 0;
  uint64_t skill = 0;  // from 1, in catalogue order
  uint64_t uses = 0;
  int64_t damage = 0;
  int64_t cure = 0;
  uint64_t matchesUsed = 0;   // the entry's matches with at least one use
  uint64_t winsWhenUsed = 0;  // of those, the ones it won

  bool operator==(const EntrySkillTotals&) const = default;
};

struct Tournament {
  uint64_t seed = 0;     // match m plays with seed + m, modulo 2^32
  uint64_t matches = 0;  // per ordered pair, in the whole tournament
  std::string catalogueSha256;
  std::string rosterSha256;
  std::optional<std::string> shard;  // "K/N" when the figures are one shard's
  std::vector<EntryTotals> entries;
  std::vector<PairTotals> pairs;
  std::vector<SkillTotals> skills;
  std::vector<EntrySkillTotals> entrySkills;  // by entry, then skill

  bool operator==(const Tournament&) const = default;
};

// The members of a record as they stand in the JSON, in order: one table per
// record, read by the writer, the reader and the merge alike. A name field
// says which record it is (shards must agree on it); a total is added up.
enum class JsonRole { Name, Total };

template <typename Record>
struct JsonField {
  const char* key;
  std::variant<uint64_t Record::*, int64_t Record::*, std::string Record::*> member;
  JsonRole role;
};

inline const JsonField<EntryTotals> kEntryJsonFields[] = {
    {"entry", &EntryTotals::entry, JsonRole::Name},
    {"name", &EntryTotals::name, JsonRole::Name},
    {"matches", &EntryTotals::matches, JsonRole::Total},
    {"wins", &EntryTotals::wins, JsonRole::Total},
    {"losses", &EntryTotals::losses, JsonRole::Total},
    {"double_knockouts", &EntryTotals::doubleKnockouts, JsonRole::Total},
    {"undecided", &EntryTotals::undecided, JsonRole::Total},
    {"ahead_on_points", &EntryTotals::aheadOnPoints, JsonRole::Total},
};

inline const JsonField<PairTotals> kPairJsonFields[] = {
    {"first", &PairTotals::first, JsonRole::Name},
    {"second", &PairTotals::second, JsonRole::Name},
    {"matches", &PairTotals::matches, JsonRole::Total},
    {"first_wins", &PairTotals::firstWins, JsonRole::Total},
    {"second_wins", &PairTotals::secondWins, JsonRole::Total},
    {"double_knockouts", &PairTotals::doubleKnockouts, JsonRole::Total},
    {"undecided", &PairTotals::undecided, JsonRole::Total},
    {"first_ahead", &PairTotals::firstAhead, JsonRole::Total},
    {"second_ahead", &PairTotals::secondAhead, JsonRole::Total},
    {"even", &PairTotals::even, JsonRole::Total},
    {"turns_total", &PairTotals::turnsTotal, JsonRole::Total},
    {"first_hp_total", &PairTotals::firstHpTotal, JsonRole::Total},
    {"second_hp_total", &PairTotals::secondHpTotal, JsonRole::Total},
    {"bounded_matches", &PairTotals::boundedMatches, JsonRole::Total},
};

inline const JsonField<SkillTotals> kSkillJsonFields[] = {
    {"skill", &SkillTotals::skill, JsonRole::Name},
    {"shortname", &SkillTotals::shortname, JsonRole::Name},
    {"name", &SkillTotals::name, JsonRole::Name},
    {"uses", &SkillTotals::uses, JsonRole::Total},
    {"damage", &SkillTotals::damage, JsonRole::Total},
    {"cure", &SkillTotals::cure, JsonRole::Total},
    {"matches_used", &SkillTotals::matchesUsed, JsonRole::Total},
    {"wins_when_used", &SkillTotals::winsWhenUsed, JsonRole::Total},
};

inline const JsonField<EntrySkillTotals> kEntrySkillJsonFields[] = {
    {"entry", &EntrySkillTotals::entry, JsonRole::Name},
    {"skill", &EntrySkillTotals::skill, JsonRole::Name},
    {"uses", &EntrySkillTotals::uses, JsonRole::Total},
    {"damage", &EntrySkillTotals::damage, JsonRole::Total},
    {"cure", &EntrySkillTotals::cure, JsonRole::Total},
    {"matches_used", &EntrySkillTotals::matchesUsed, JsonRole::Total},
    {"wins_when_used", &EntrySkillTotals::winsWhenUsed, JsonRole::Total},
};

// The keys of the top level and of the four arrays, and of a pair's
// examples with their members.
inline constexpr const char* kSeedKey = "seed";
inline constexpr const char* kMatchesKey = "matches";
inline constexpr const char* kCatalogueDigestKey = "catalogue_sha256";
inline constexpr const char* kRosterDigestKey = "roster_sha256";
inline constexpr const char* kShardKey = "shard";
// The version of the battle-lab that wrote the file; files without it are
// read too.
inline constexpr const char* kProgramVersionKey = "battle_lab_version";
inline constexpr const char* kEntriesKey = "entries";
inline constexpr const char* kPairsKey = "pairs";
inline constexpr const char* kSkillsKey = "skills";
inline constexpr const char* kEntrySkillsKey = "entry_skills";
inline constexpr const char* kExamplesKey = "examples";
inline constexpr const char* kExampleMatchKey = "match";
inline constexpr const char* kExampleSeedKey = "seed";
inline constexpr const char* kExampleTurnsKey = "turns";

// Adds the totals of from into into; name fields are left as they are. Each
// sum must fit its type: overflowingTotal finds the one that does not.
template <typename Record, size_t N>
void addTotals(Record& into, const Record& from, const JsonField<Record> (&fields)[N]) {
  for (const JsonField<Record>& field : fields) {
    if (field.role != JsonRole::Total) continue;
    if (const auto* count = std::get_if<uint64_t Record::*>(&field.member)) {
      into.** count += from.**count;
    } else if (const auto* integer = std::get_if<int64_t Record::*>(&field.member)) {
      into.** integer += from.**integer;
    }
  }
}

// The same for each record of from into the record at its place in into,
// which holds at least as many.
template <typename Record, size_t N>
void addTotals(std::vector<Record>& into, const std::vector<Record>& from,
               const JsonField<Record> (&fields)[N]) {
  for (size_t i = 0; i < from.size(); ++i) addTotals(into[i], from[i], fields);
}

// The key of the first total whose sum addTotals would not fit in its 64
// bits, or null.
template <typename Record, size_t N>
const char* overflowingTotal(const Record& into, const Record& from,
                             const JsonField<Record> (&fields)[N]) {
  for (const JsonField<Record>& field : fields) {
    if (field.role != JsonRole::Total) continue;
    bool overflows = false;
    if (const auto* count = std::get_if<uint64_t Record::*>(&field.member)) {
      uint64_t sum;
      overflows = __builtin_add_overflow(into.**count, from.**count, &sum);
    } else if (const auto* integer = std::get_if<int64_t Record::*>(&field.member)) {
      int64_t sum;
      overflows = __builtin_add_overflow(into.**integer, from.**integer, &sum);
    }
    if (overflows) return field.key;
  }
  return nullptr;
}

// A sum of totals that would not fit: the record's place and the total's key.
struct TotalsOverflow {
  size_t index = 0;
  const char* key = nullptr;
};

// The same over the records of from and their places in into.
template <typename Record, size_t N>
std::optional<TotalsOverflow> overflowingTotal(const std::vector<Record>& into,
                                               const std::vector<Record>& from,
                                               const JsonField<Record> (&fields)[N]) {
  for (size_t i = 0; i < from.size(); ++i) {
    if (const char* key = overflowingTotal(into[i], from[i], fields)) return TotalsOverflow{i, key};
  }
  return std::nullopt;
}
