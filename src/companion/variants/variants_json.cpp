#include "companion/variants/variants_json.h"

#include <nlohmann/json.hpp>

#include "companion/tournament/json_records.h"
#include "companion/tournament/tournament_writer.h"

namespace {

using Json = nlohmann::ordered_json;

// Writes one object's members, each on its own line at indent.
class ObjectWriter {
 public:
  ObjectWriter(std::string& out, std::string indent) : out_(out), indent_(std::move(indent)) {
    out_ += "{\n";
  }

  void value(const char* key, const Json& value) { start(key) += compact(value); }

  void tournament(const char* key, const Tournament& t) {
    start(key) += tournamentJsonObject(t, indent_ + "  ");
  }

  // An array of records, one a line.
  template <typename Record, typename ToJson>
  void records(const char* key, const std::vector<Record>& records, const ToJson& toJson) {
    start(key) += recordLines(records, toJson, indent_ + "  ");
  }

  // An array of objects, each written by write(writer, record).
  template <typename Record, typename Write>
  void objects(const char* key, const std::vector<Record>& records, const Write& write) {
    std::string& out = start(key);
    out += "[";
    for (size_t i = 0; i < records.size(); ++i) {
      out += (i == 0 ? "\n" : ",\n") + indent_ + "    ";
      ObjectWriter inner(out, indent_ + "    ");
      write(inner, records[i]);
      inner.end();
    }
    out += records.empty() ? "]" : "\n" + indent_ + "  ]";
  }

  void end() { out_ += (first_ ? "" : "\n") + indent_ + "}"; }

 private:
  std::string& start(const char* key) {
    out_ += (first_ ? "" : ",\n") + indent_ + "  " + compact(key) + ": ";
    first_ = false;
    return out_;
  }

  std::string& out_;
  std::string indent_;
  bool first_ = true;
};

void writePaired(ObjectWriter& object, const VariantFigures& figures) {
  object.records(kPairedEntriesKey, figures.pairedEntries, byTable(kPairedEntryJsonFields));
  object.records(kPairedPairsKey, figures.pairedPairs, byTable(kPairedPairJsonFields));
}

Json namedEntryJson(const NamedEntry& entry) {
  return Json{{kEntryKey, entry.entry}, {kNameKey, entry.name}};
}

}  // namespace

std::string ablationJson(const AblationRun& run) {
  std::string out;
  ObjectWriter top(out, "");
  top.value(kKindKey, kAblateKind);
  top.value(kSeedKey, run.seed);
  top.value(kMatchesKey, run.matches);
  top.value(kCatalogueDigestKey, run.catalogueSha256);
  top.value(kRosterDigestKey, run.rosterSha256);
  top.objects(kAblationsKey, run.ablations, [](ObjectWriter& object, const Ablation& ablation) {
    object.value(kEntryKey, ablation.entry);
    object.value(kNameKey, ablation.name);
    object.value(kNoSkillTokensKey, ablation.tokensNamingNoSkill);
    object.tournament(kBaseKey, ablation.base);
    object.objects(kAblatedSkillsKey, ablation.skills,
                   [](ObjectWriter& skill, const SkillAblation& ablated) {
                     skill.value(kSkillKey, ablated.skill);
                     skill.value(kShortnameKey, ablated.shortname);
                     skill.value(kNameKey, ablated.name);
                     skill.tournament(kWithoutKey, ablated.without.tournament);
                     writePaired(skill, ablated.without);
                   });
  });
  top.end();
  return out + "\n";
}

std::string comparisonJson(const ComparisonRun& run) {
  std::string out;
  ObjectWriter top(out, "");
  top.value(kKindKey, kCompareKind);
  top.value(kSeedKey, run.seed);
  top.value(kMatchesKey, run.matches);
  top.value(kBaseFolderKey, run.baseFolder);
  top.value(kNewFolderKey, run.newFolder);
  top.records(kOnlyInBaseKey, run.onlyInBase, namedEntryJson);
  top.records(kOnlyInNewKey, run.onlyInNew, namedEntryJson);
  top.tournament(kBaseKey, run.base);
  top.tournament(kNewKey, run.changed.tournament);
  writePaired(top, run.changed);
  top.end();
  return out + "\n";
}
