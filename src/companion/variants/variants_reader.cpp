/*
 * Turns JSON text into one of five kinds of figures and refuses it when its parts disagree.
 * parseFiguresFile picks the kind. For an ablation or a comparison the seed and matches are read
 * first, then the tournaments through tournamentAt, then the paired counts, which checkPaired
 * holds against the two tournaments they pair. That order matters, since each step is checked
 * against what the earlier ones gave. A failed check ends the reading with an exception, so no
 * partly filled result is returned.
 */
#include "companion/variants/variants_reader.h"

#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "catalogue/whole_file.h"
#include "companion/tournament/json_document.h"
#include "companion/tournament/json_file.h"
#include "companion/tournament/overloaded.h"
#include "companion/tournament/tournament_reader.h"
#include "companion/variants/balance_json.h"
#include "companion/variants/sweep_output.h"
#include "companion/variants/sweep_reader.h"
#include "companion/variants/variants_json.h"

using nlohmann::json;

namespace {

// Every value a file of figures may hold: as many as the bytes allow, two
// bytes a value at the least.
constexpr uint64_t kMaxFiguresValues = kMaxFiguresBytes / 2;
// A plan's seed is 32 bits wide, so a file may not name a larger one.
constexpr uint64_t kMaxSeed = std::numeric_limits<uint32_t>::max();

// Fills one record for each element of an array by a table of fields. A row of the table holds a
// key and a pointer to the member it fills, and the type of that member chooses the check: count
// for uint64_t, integer for int64_t, text for a string. A member of another type needs a branch of
// its own here. An empty array gives an empty vector.
template <typename Record, size_t N>
std::vector<Record> readRecords(const JsonFields& object, const char* key,
                                const JsonField<Record> (&fields)[N]) {
  std::vector<Record> records;
  const json& array = object.array(key);
  for (size_t i = 0; i < array.size(); ++i) {
    const JsonFields f = object.inside(array[i], object.path(key) + "[" + std::to_string(i) + "]");
    Record record;
    for (const JsonField<Record>& field : fields) {
      std::visit(Overloaded{
                     [&](uint64_t Record::*member) { record.*member = f.count(field.key); },
                     [&](int64_t Record::*member) { record.*member = f.integer(field.key); },
                     [&](std::string Record::*member) { record.*member = f.text(field.key); },
                 },
                 field.member);
    }
    records.push_back(std::move(record));
  }
  return records;
}

// Names one element for messages, counted from 0: the fourth record of the paired pairs ends in
// paired_pairs[3].
std::string place(const JsonFields& object, const char* key, size_t i) {
  return object.path(key) + "[" + std::to_string(i) + "]";
}

// Finds an entry by its number, not by its place in the vector. The pointer leads into t, so it
// holds only while t.entries is unchanged, and it is null when no entry has the number.
const EntryTotals* entryIn(const Tournament& t, uint64_t entry) {
  for (const EntryTotals& e : t.entries) {
    if (e.entry == entry) return &e;
  }
  return nullptr;
}

// The order of the sides counts: 1,2 and 2,1 are different pairs with figures of their own.
const PairTotals* pairIn(const Tournament& t, uint64_t first, uint64_t second) {
  for (const PairTotals& p : t.pairs) {
    if (p.first == first && p.second == second) return &p;
  }
  return nullptr;
}

// The discordant counts of one side against both versions' wins over the
// same matches: within them, and their difference the difference of wins.
std::optional<std::string> discordance(uint64_t matches, uint64_t baseWins, uint64_t variantWins,
                                       uint64_t baseOnly, uint64_t variantOnly) {
  // Of 100 matches let the base win 60, 15 of them alone, and the variant 55, 10 of them alone.
  // Both then won the same 45 (60 - 15 and 55 - 10), and 70 (60 + 10) were won by either, which
  // fits in 100. These two tests come first so that the subtractions after them cannot wrap below
  // 0.
  if (baseOnly > baseWins) return "more matches won only in the base than the base won";
  if (variantOnly > variantWins) return "more matches won only in the variant than it won";
  if (baseWins - baseOnly != variantWins - variantOnly) {
    return "the wins of both versions less those only each won are not the same matches";
  }
  // The wider type keeps the sum from wrapping at 2^64, which would let huge counts pass as small
  // ones.
  if (static_cast<unsigned __int128>(baseWins) + variantOnly > matches) {
    return "more matches won by either version than were played";
  }
  return std::nullopt;
}

// The paired counts of a variant against the base: one record for each of
// the base's pairs, in order, naming the variant's pair that played the
// same matches; one for each of the base's entries with the sums of its
// pairs'.
void checkPaired(const JsonFields& object, const Tournament& base, const Tournament& variant,
                 const std::vector<PairedEntryCounts>& entries,
                 const std::vector<PairedPairCounts>& pairs) {
  // The sizes have to agree before the loop, which reads base.pairs at the index of each record.
  if (pairs.size() != base.pairs.size()) {
    object.fail(object.path(kPairedPairsKey), "holds " + std::to_string(pairs.size()) +
                                                  " pairs, but the base plays " +
                                                  std::to_string(base.pairs.size()));
  }
  std::map<uint64_t, uint64_t> variantOf;  // base entry -> the variant's
  for (size_t i = 0; i < pairs.size(); ++i) {
    const PairedPairCounts& p = pairs[i];
    const std::string where = place(object, kPairedPairsKey, i);
    const PairTotals& before = base.pairs[i];
    if (p.first != before.first || p.second != before.second) {
      object.fail(where, "is not the base's pair " + std::to_string(before.first) + "," +
                             std::to_string(before.second) + " that stands at its place");
    }
    const PairTotals* after = pairIn(variant, p.variantFirst, p.variantSecond);
    // fail throws, so after can be dereferenced from here on.
    if (after == nullptr) object.fail(where, "names a pair the variant does not play");
    // A base entry stands in several pairs and has to mean the same variant entry in all of them:
    // if pair 1,2 gives entry 1 the variant's 4, a later pair 1,3 that gives it 5 is refused.
    // emplace keeps the first answer and hands it back for the comparison.
    for (const auto& [entry, own] :
         {std::pair{p.first, p.variantFirst}, std::pair{p.second, p.variantSecond}}) {
      const auto [at, added] = variantOf.emplace(entry, own);
      if (!added && at->second != own) {
        object.fail(where,
                    "gives entry " + std::to_string(entry) + " another entry of the variant");
      }
    }
    // Has to hold before the two discordance tests, which take a single number of matches for both
    // versions.
    if (p.matches != before.matches || p.matches != after->matches) {
      object.fail(where, "matches is not the matches both versions played of the pair");
    }
    if (const auto fault = discordance(p.matches, before.firstWins, after->firstWins,
                                       p.firstBaseOnlyWins, p.firstVariantOnlyWins)) {
      object.fail(where, "first side: " + *fault);
    }
    if (const auto fault = discordance(p.matches, before.secondWins, after->secondWins,
                                       p.secondBaseOnlyWins, p.secondVariantOnlyWins)) {
      object.fail(where, "second side: " + *fault);
    }
  }
  if (entries.size() != base.entries.size()) {
    object.fail(object.path(kPairedEntriesKey), "holds " + std::to_string(entries.size()) +
                                                    " entries, but the base has " +
                                                    std::to_string(base.entries.size()));
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const PairedEntryCounts& e = entries[i];
    const std::string where = place(object, kPairedEntriesKey, i);
    if (e.entry != base.entries[i].entry) {
      object.fail(where, "is not the base's entry " + std::to_string(base.entries[i].entry) +
                             " that stands at its place");
    }
    // variantOf was filled by the loop over the pairs, so this loop has to come after it. An entry
    // that stands in no pair is absent from the map and is refused too.
    const auto own = variantOf.find(e.entry);
    if (own == variantOf.end() || own->second != e.variantEntry) {
      object.fail(where, "variant_entry is not the entry its pairs give it");
    }
    uint64_t matches = 0, baseOnly = 0, variantOnly = 0;
    // The counts come from the side the entry plays: entry 2 adds the second side's of pair 1,2
    // and the first side's of pair 2,1. If those are 3 and 4 matches won only in the base, its own
    // record has to say 7.
    for (const PairedPairCounts& p : pairs) {
      const bool first = p.first == e.entry;
      if (!first && p.second != e.entry) continue;
      matches += p.matches;
      baseOnly += first ? p.firstBaseOnlyWins : p.secondBaseOnlyWins;
      variantOnly += first ? p.firstVariantOnlyWins : p.secondVariantOnlyWins;
    }
    if (e.matches != matches || e.baseOnlyWins != baseOnly || e.variantOnlyWins != variantOnly) {
      object.fail(where, "is not the sums of its pairs' counts");
    }
  }
}

// A tournament inside the file, of the file's seed and matches.
Tournament tournamentAt(const JsonFields& object, const char* key, PairCoverage coverage,
                        uint64_t seed, uint64_t matches) {
  const JsonFields inside = object.object(key);
  Tournament t = tournamentFromJson(inside, coverage);
  // A tournament that is sound by itself can still belong to another run, and paired counts mean
  // something only between matches of equal seeds.
  if (t.seed != seed || t.matches != matches) {
    object.fail(object.path(key), "is not of the file's seed and matches");
  }
  if (t.shard) object.fail(object.path(key), "is a shard");
  return t;
}

// The seed is read as 64 bits and then compared, so that 4294967296 is refused and not cut down to
// 0 in 32 bits.
uint64_t seedOf(const JsonFields& top) {
  const uint64_t seed = top.count(kSeedKey);
  if (seed > kMaxSeed) top.fail(kSeedKey, "is beyond 32 bits");
  return seed;
}

// Works from the outside in, as each level is checked against the one around it: the base against
// the file's seed, matches and digests, then each skill's variant against that base.
AblationRun readAblation(const JsonFields& top) {
  AblationRun run;
  run.seed = seedOf(top);
  run.matches = top.count(kMatchesKey);
  run.catalogueSha256 = top.text(kCatalogueDigestKey);
  run.rosterSha256 = top.text(kRosterDigestKey);
  const json& ablations = top.array(kAblationsKey);
  for (size_t a = 0; a < ablations.size(); ++a) {
    const JsonFields object = top.inside(ablations[a], place(top, kAblationsKey, a));
    Ablation ablation;
    ablation.entry = object.count(kEntryKey);
    ablation.name = object.text(kNameKey);
    const json& tokens = object.array(kNoSkillTokensKey);
    for (size_t t = 0; t < tokens.size(); ++t) {
      if (!tokens[t].is_string())
        object.fail(place(object, kNoSkillTokensKey, t), "is not a string");
      ablation.tokensNamingNoSkill.push_back(tokens[t].get<std::string>());
    }
    // PairCoverage::Some allows the base to lack the pairs of the other entries among themselves;
    // the tests of its pairs further down settle which ones it has to play.
    ablation.base = tournamentAt(object, kBaseKey, PairCoverage::Some, run.seed, run.matches);
    // Only the base is held to the file's digests, since a variant's figures are those of edited
    // files.
    if (ablation.base.catalogueSha256 != run.catalogueSha256 ||
        ablation.base.rosterSha256 != run.rosterSha256) {
      object.fail(object.path(kBaseKey), "is not of the file's catalogue and roster");
    }
    const EntryTotals* entry = entryIn(ablation.base, ablation.entry);
    if (entry == nullptr || entry->name != ablation.name) {
      object.fail(object.path(kEntryKey), "is not an entry of the base of that name");
    }
    for (const PairTotals& pair : ablation.base.pairs) {
      if (pair.first != ablation.entry && pair.second != ablation.entry) {
        object.fail(object.path(kBaseKey), "plays a pair without the entry");
      }
    }
    // With 5 entries the ablated one has 4 opponents, and both orders make 8 pairs. The entry was
    // found above, so there is at least one entry and the subtraction does not wrap.
    if (ablation.base.pairs.size() != 2 * (ablation.base.entries.size() - 1)) {
      object.fail(object.path(kBaseKey), "does not play every pair of the entry");
    }
    const json& skills = object.array(kAblatedSkillsKey);
    for (size_t k = 0; k < skills.size(); ++k) {
      const JsonFields skill = object.inside(skills[k], place(object, kAblatedSkillsKey, k));
      SkillAblation ablated;
      ablated.skill = skill.count(kSkillKey);
      ablated.shortname = skill.text(kShortnameKey);
      ablated.name = skill.text(kNameKey);
      // Skills are numbered from 1: when the base has 40, the numbers 1 to 40 pass, and 0 and 41
      // do not.
      if (ablated.skill < 1 || ablated.skill > ablation.base.skills.size()) {
        skill.fail(skill.path(kSkillKey), "is not a skill of the base");
      }
      ablated.without.tournament =
          tournamentAt(skill, kWithoutKey, PairCoverage::Some, run.seed, run.matches);
      ablated.without.pairedEntries = readRecords(skill, kPairedEntriesKey, kPairedEntryJsonFields);
      ablated.without.pairedPairs = readRecords(skill, kPairedPairsKey, kPairedPairJsonFields);
      checkPaired(skill, ablation.base, ablated.without.tournament, ablated.without.pairedEntries,
                  ablated.without.pairedPairs);
      ablation.skills.push_back(std::move(ablated));
    }
    run.ablations.push_back(std::move(ablation));
  }
  return run;
}

// Reads the entries that only one version has. The array has to be present but may be empty, which
// gives an empty list.
std::vector<NamedEntry> namedEntries(const JsonFields& top, const char* key) {
  std::vector<NamedEntry> entries;
  const json& array = top.array(key);
  for (size_t i = 0; i < array.size(); ++i) {
    const JsonFields f = top.inside(array[i], place(top, key, i));
    entries.push_back({f.count(kEntryKey), f.text(kNameKey)});
  }
  return entries;
}

ComparisonRun readComparison(const JsonFields& top) {
  ComparisonRun run;
  run.seed = seedOf(top);
  run.matches = top.count(kMatchesKey);
  run.baseFolder = top.text(kBaseFolderKey);
  run.newFolder = top.text(kNewFolderKey);
  run.onlyInBase = namedEntries(top, kOnlyInBaseKey);
  run.onlyInNew = namedEntries(top, kOnlyInNewKey);
  // Both versions of a comparison have to play every pair, unlike an ablation's tournaments, which
  // keep to one entry's pairs.
  run.base = tournamentAt(top, kBaseKey, PairCoverage::Every, run.seed, run.matches);
  run.changed.tournament = tournamentAt(top, kNewKey, PairCoverage::Every, run.seed, run.matches);
  run.changed.pairedEntries = readRecords(top, kPairedEntriesKey, kPairedEntryJsonFields);
  run.changed.pairedPairs = readRecords(top, kPairedPairsKey, kPairedPairJsonFields);
  checkPaired(top, run.base, run.changed.tournament, run.changed.pairedEntries,
              run.changed.pairedPairs);
  // The entries of one name in both are the same entries.
  for (size_t i = 0; i < run.changed.pairedEntries.size(); ++i) {
    // The numbers may differ between the versions: base entry 3 can be paired with entry 5 of the
    // new one, provided both tournaments and the record give the same name.
    const PairedEntryCounts& e = run.changed.pairedEntries[i];
    const EntryTotals* before = entryIn(run.base, e.entry);
    const EntryTotals* after = entryIn(run.changed.tournament, e.variantEntry);
    if (before == nullptr || after == nullptr || before->name != e.name || after->name != e.name) {
      top.fail(place(top, kPairedEntriesKey, i), "does not pair two entries of its name");
    }
  }
  // checkPaired counts the records against the base alone. With 4 entries in the base and 5 in the
  // new version, all 4 records could pass, and only this test notices the fifth.
  if (run.changed.tournament.entries.size() != run.base.entries.size()) {
    top.fail(kNewKey, "has other entries than the base");
  }
  return run;
}

// A variant's figures beside the base's: its tournament at key (some pairs)
// and its paired counts, as a sweep's values hold them.
VariantFigures variantFiguresAt(const JsonFields& object, const char* key, const Tournament& base) {
  // Handed to readSweep as the way to read one value's figures. The seed and matches expected come
  // from base, so the base has to be read in full before this is called.
  VariantFigures figures;
  figures.tournament = tournamentAt(object, key, PairCoverage::Some, base.seed, base.matches);
  figures.pairedEntries = readRecords(object, kPairedEntriesKey, kPairedEntryJsonFields);
  figures.pairedPairs = readRecords(object, kPairedPairsKey, kPairedPairJsonFields);
  checkPaired(object, base, figures.tournament, figures.pairedEntries, figures.pairedPairs);
  return figures;
}

// The same limits serve the reading of the file and the parsing of its text. At 64 MiB and two
// bytes a value they allow 33554432 values.
JsonFileLimits figuresFileLimits() {
  return {kMaxFiguresBytes, JsonBounds{kMaxJsonDepth, kMaxFiguresValues}, "not a file of figures"};
}

}  // namespace

FiguresFile parseFiguresFile(std::string_view text, const std::string& displayName) {
  const json document = parseJsonFileText(text, displayName, figuresFileLimits());
  const JsonFields top(document, "", displayName);
  // The sweep is tested first because it is known by this member and not by a kind. A file with
  // neither member is taken for a plain tournament, which has to play every pair.
  if (top.has(kSweepKey)) return readSweep(top, variantFiguresAt);
  if (!top.has(kKindKey)) return tournamentFromJson(top, PairCoverage::Every);
  const std::string kind = top.text(kKindKey);
  if (kind == kAblateKind) return readAblation(top);
  if (kind == kCompareKind) return readComparison(top);
  if (kind == kBalanceJsonKind) return readBalanceFigures(top);
  // Nothing is returned after this call because fail throws.
  top.fail(kKindKey, "is none of \"" + std::string(kAblateKind) + "\", \"" + kCompareKind +
                         "\" and \"" + kBalanceJsonKind + "\"");
}

// The path is also the name that messages give the file.
FiguresFile readFiguresFile(const std::string& path) {
  return parseFiguresFile(readJsonFileText(path, figuresFileLimits()), path);
}
