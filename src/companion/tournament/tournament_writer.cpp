#include "companion/tournament/tournament_writer.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "companion/output/program_version.h"

namespace {

using Json = nlohmann::ordered_json;

template <typename Record, size_t N>
Json recordJson(const Record& record, const JsonField<Record> (&fields)[N]) {
  Json object = Json::object();
  for (const JsonField<Record>& field : fields) {
    std::visit([&](auto member) { object[field.key] = record.*member; }, field.member);
  }
  return object;
}

// A pair's members, then its examples: only the kinds it has, in the order
// of the kinds.
Json pairJson(const PairTotals& pair) {
  Json object = recordJson(pair, kPairJsonFields);
  Json examples = Json::object();
  for (size_t k = 0; k < kExampleKinds; ++k) {
    if (!pair.examples[k]) continue;
    const ExampleMatch& example = *pair.examples[k];
    examples[kExampleKeys[k]] = Json{{kExampleMatchKey, example.match},
                                     {kExampleSeedKey, example.seed},
                                     {kExampleTurnsKey, example.turns}};
  }
  object[kExamplesKey] = std::move(examples);
  return object;
}

// Names are UTF-8 already; a byte that is not would be replaced rather than
// stop the write.
std::string compact(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <typename Record, typename ToJson>
void appendArray(std::string& out, const std::string& indent, const char* key,
                 const std::vector<Record>& records, const ToJson& toJson, bool last) {
  out += indent + "  " + compact(key) + ": [";
  for (size_t i = 0; i < records.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += indent + "    " + compact(toJson(records[i]));
  }
  out += records.empty() ? "]" : "\n" + indent + "  ]";
  out += last ? "\n" : ",\n";
}

template <typename Record, size_t N>
auto byTable(const JsonField<Record> (&fields)[N]) {
  return [&fields](const Record& record) { return recordJson(record, fields); };
}

}  // namespace

std::string tournamentJsonObject(const Tournament& t, const std::string& indent) {
  std::string out = "{\n";
  const auto member = [&](const char* key, const Json& value) {
    out += indent + "  " + compact(key) + ": " + compact(value) + ",\n";
  };
  member(kProgramVersionKey, kProgramVersion);
  member(kSeedKey, t.seed);
  member(kMatchesKey, t.matches);
  member(kCatalogueDigestKey, t.catalogueSha256);
  member(kRosterDigestKey, t.rosterSha256);
  if (t.shard) member(kShardKey, *t.shard);
  appendArray(out, indent, kEntriesKey, t.entries, byTable(kEntryJsonFields), false);
  appendArray(out, indent, kPairsKey, t.pairs, pairJson, false);
  appendArray(out, indent, kSkillsKey, t.skills, byTable(kSkillJsonFields), false);
  appendArray(out, indent, kEntrySkillsKey, t.entrySkills, byTable(kEntrySkillJsonFields), true);
  out += indent + "}";
  return out;
}

std::string tournamentJson(const Tournament& t) { return tournamentJsonObject(t, "") + "\n"; }
