#include "companion/tournament/tournament_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "catalogue/limits.h"
#include "catalogue/whole_file.h"
#include "companion/tournament/json_document.h"
#include "companion/tournament/json_file.h"
#include "companion/tournament/overloaded.h"
#include "companion/tournament/tournament_consistency.h"
#include "companion/tournament/tournament_play.h"

using nlohmann::json;

namespace {

constexpr uint64_t kMaxSeed = std::numeric_limits<uint32_t>::max();
constexpr size_t kSha256HexDigits = 64;
// The top level: the object, its six members that are no array and its
// five arrays.
constexpr uint64_t kTopLevelValues = 12;

// The values of a pair's examples: the object, and each kind's object with
// its three members.
constexpr uint64_t kExampleValues = 1 + kExampleKinds * 4;

std::string digest(const JsonFields& fields, const char* key) {
  std::string value = fields.text(key);
  const bool hex =
      value.size() == kSha256HexDigits && std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
      });
  if (!hex) fields.fail(fields.path(key), "is not a SHA-256 digest (64 lower-case hex digits)");
  return value;
}

// Reads every member of a record from its table.
template <typename Record, size_t N>
Record readRecord(const JsonFields& f, const JsonField<Record> (&fields)[N]) {
  Record record;
  for (const JsonField<Record>& field : fields) {
    std::visit(Overloaded{
                   [&](uint64_t Record::*member) { record.*member = f.count(field.key); },
                   [&](int64_t Record::*member) { record.*member = f.integer(field.key); },
                   [&](std::string Record::*member) { record.*member = f.text(field.key); },
               },
               field.member);
  }
  return record;
}

// A pair's examples: each kind it has, as a match, its seed and its turns.
PairExamples readExamples(const JsonFields& pair) {
  PairExamples examples;
  const JsonFields object = pair.object(kExamplesKey);
  for (size_t k = 0; k < kExampleKinds; ++k) {
    if (!object.has(kExampleKeys[k])) continue;
    const JsonFields example = object.object(kExampleKeys[k]);
    examples[k] = ExampleMatch{example.count(kExampleMatchKey), example.count(kExampleSeedKey),
                               example.count(kExampleTurnsKey)};
  }
  return examples;
}

template <typename Record, size_t N>
std::vector<Record> readArray(const JsonFields& top, const char* key,
                              const JsonField<Record> (&fields)[N]) {
  std::vector<Record> records;
  const json& array = top.array(key);
  for (size_t i = 0; i < array.size(); ++i) {
    const JsonFields record = top.inside(array[i], top.path(key) + "[" + std::to_string(i) + "]");
    records.push_back(readRecord(record, fields));
    if constexpr (std::is_same_v<Record, PairTotals>)
      records.back().examples = readExamples(record);
  }
  return records;
}

}  // namespace

// Each record with its members for the most entries, pairs and skills there
// can be; twice that, for members a later writer may add.
uint64_t maxTournamentJsonValues() {
  return 2 * (kTopLevelValues + kMaxTournamentEntries * (1 + std::size(kEntryJsonFields)) +
              kMaxTournamentEntries * (kMaxTournamentEntries - 1) *
                  (1 + std::size(kPairJsonFields) + kExampleValues) +
              kMaxSkills * (1 + std::size(kSkillJsonFields)) +
              kMaxTournamentEntries * kMaxSkills * (1 + std::size(kEntrySkillJsonFields)));
}

Tournament tournamentFromJson(const JsonFields& top, PairCoverage coverage) {
  // The version that wrote the file, when given, is a string; it changes no
  // figure, so files of every version are read alike.
  if (top.has(kProgramVersionKey)) top.text(kProgramVersionKey);
  Tournament t;
  t.seed = top.count(kSeedKey);
  if (t.seed > kMaxSeed) top.fail(top.path(kSeedKey), "is beyond 32 bits");
  t.matches = top.count(kMatchesKey);
  t.catalogueSha256 = digest(top, kCatalogueDigestKey);
  t.rosterSha256 = digest(top, kRosterDigestKey);
  if (top.has(kShardKey)) t.shard = top.text(kShardKey);
  t.entries = readArray(top, kEntriesKey, kEntryJsonFields);
  t.pairs = readArray(top, kPairsKey, kPairJsonFields);
  t.skills = readArray(top, kSkillsKey, kSkillJsonFields);
  t.entrySkills = readArray(top, kEntrySkillsKey, kEntrySkillJsonFields);
  if (const std::optional<TournamentContradiction> c = firstContradiction(t, coverage)) {
    top.fail(top.path(c->where), c->what);
  }
  return t;
}

namespace {

JsonFileLimits tournamentFileLimits() {
  return {kMaxTournamentBytes, JsonBounds{kMaxJsonDepth, maxTournamentJsonValues()},
          "not a tournament file"};
}

}  // namespace

Tournament parseTournament(std::string_view text, const std::string& displayName) {
  const json document = parseJsonFileText(text, displayName, tournamentFileLimits());
  return tournamentFromJson(JsonFields(document, "", displayName), PairCoverage::Every);
}

Tournament readTournament(const std::string& path) {
  return parseTournament(readJsonFileText(path, tournamentFileLimits()), path);
}
