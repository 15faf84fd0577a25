/*
 * Turns a finished ablation or comparison into JSON text. Each of the two public functions appends
 * to one string through a JsonObjectWriter, with nested callbacks where an array holds objects,
 * and the order of the calls is the order of the members. A variant's tournament is followed by
 * its paired counts, which writePaired adds for both kinds.
 */
#include "companion/variants/variants_json.h"

#include <nlohmann/json.hpp>

#include "companion/tournament/json_object_writer.h"

namespace {

using Json = nlohmann::ordered_json;

// The tables of fields named here also drive readRecords in the reader, so a field added to a
// table is both written and read back, and the two sides cannot disagree on a key.
void writePaired(JsonObjectWriter& object, const VariantFigures& figures) {
  object.records(kPairedEntriesKey, figures.pairedEntries, byTable(kPairedEntryJsonFields));
  object.records(kPairedPairsKey, figures.pairedPairs, byTable(kPairedPairJsonFields));
}

Json namedEntryJson(const NamedEntry& entry) {
  return Json{{kEntryKey, entry.entry}, {kNameKey, entry.name}};
}

}  // namespace

std::string ablationJson(const AblationRun& run) {
  std::string out;
  JsonObjectWriter top(out, "");
  top.value(kKindKey, kAblateKind);
  top.value(kSeedKey, run.seed);
  top.value(kMatchesKey, run.matches);
  top.value(kCatalogueDigestKey, run.catalogueSha256);
  top.value(kRosterDigestKey, run.rosterSha256);
  top.objects(kAblationsKey, run.ablations, [](JsonObjectWriter& object, const Ablation& ablation) {
    object.value(kEntryKey, ablation.entry);
    object.value(kNameKey, ablation.name);
    object.value(kNoSkillTokensKey, ablation.tokensNamingNoSkill);
    object.tournament(kBaseKey, ablation.base);
    object.objects(kAblatedSkillsKey, ablation.skills,
                   [](JsonObjectWriter& skill, const SkillAblation& ablated) {
                     skill.value(kSkillKey, ablated.skill);
                     skill.value(kShortnameKey, ablated.shortname);
                     skill.value(kNameKey, ablated.name);
                     skill.tournament(kWithoutKey, ablated.without.tournament);
                     writePaired(skill, ablated.without);
                   });
  });
  // The top object has to be closed before out is returned; the line break is added after its end.
  top.end();
  return out + "\n";
}

std::string comparisonJson(const ComparisonRun& run) {
  std::string out;
  JsonObjectWriter top(out, "");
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
