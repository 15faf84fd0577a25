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

// Names are UTF-8 already; a byte that is not would be replaced rather than
// stop the write.
std::string compact(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <typename Record, size_t N>
void appendArray(std::string& out, const char* key, const std::vector<Record>& records,
                 const JsonField<Record> (&fields)[N], bool last) {
  out += "  " + compact(key) + ": [";
  for (size_t i = 0; i < records.size(); ++i) {
    out += i == 0 ? "\n    " : ",\n    ";
    out += compact(recordJson(records[i], fields));
  }
  out += records.empty() ? "]" : "\n  ]";
  out += last ? "\n" : ",\n";
}

}  // namespace

std::string tournamentJson(const Tournament& t) {
  std::string out = "{\n";
  const auto member = [&out](const char* key, const Json& value) {
    out += "  " + compact(key) + ": " + compact(value) + ",\n";
  };
  member(kProgramVersionKey, kProgramVersion);
  member(kSeedKey, t.seed);
  member(kMatchesKey, t.matches);
  member(kCatalogueDigestKey, t.catalogueSha256);
  member(kRosterDigestKey, t.rosterSha256);
  if (t.shard) member(kShardKey, *t.shard);
  appendArray(out, kEntriesKey, t.entries, kEntryJsonFields, false);
  appendArray(out, kPairsKey, t.pairs, kPairJsonFields, false);
  appendArray(out, kSkillsKey, t.skills, kSkillJsonFields, true);
  out += "}\n";
  return out;
}
