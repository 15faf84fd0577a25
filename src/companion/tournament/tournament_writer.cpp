/*
 * Writes a tournament as JSON text: ordered_json forms the single values and records, while this
 * code sets the line breaks, indents and commas between them. tournamentJsonObject puts the single
 * members first and the four arrays after them. tournamentJson calls it with no indent and adds
 * the final line end.
 */
#include "companion/tournament/tournament_writer.h"

#include <nlohmann/json.hpp>

#include "companion/output/program_version.h"
#include "companion/tournament/json_records.h"

namespace {

using Json = nlohmann::ordered_json;

// A pair's members, then its examples: only the kinds it has, in the order
// of the kinds.
Json pairJson(const PairTotals& pair) {
  Json object = recordJson(pair, kPairJsonFields);
  Json examples = Json::object();
  for (size_t k = 0; k < kExampleKinds; ++k) {
    // A kind with no example gets no key; a pair with none at all still gets an empty examples
    // object.
    if (!pair.examples[k]) continue;
    const ExampleMatch& example = *pair.examples[k];
    examples[kExampleKeys[k]] = Json{{kExampleMatchKey, example.match},
                                     {kExampleSeedKey, example.seed},
                                     {kExampleTurnsKey, example.turns}};
  }
  object[kExamplesKey] = std::move(examples);
  return object;
}

// JSON allows no comma after the final member, so exactly one call, the closing one, passes last
// as true.
template <typename Record, typename ToJson>
void appendArray(std::string& out, const std::string& indent, const char* key,
                 const std::vector<Record>& records, const ToJson& toJson, bool last) {
  out += indent + "  " + compact(key) + ": " + recordLines(records, toJson, indent + "  ");
  out += last ? "\n" : ",\n";
}

}  // namespace

std::string tournamentJsonObject(const Tournament& t, const std::string& indent) {
  std::string out = "{\n";
  // The comma is written unconditionally, which holds only because arrays follow these members.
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
