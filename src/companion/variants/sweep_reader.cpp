/*
 * Rebuilds a Sweep from its JSON and refuses one whose parts contradict each other. readSweep
 * reads the head first, then the base, and checks the two against each other with checkBase and
 * checkSkill. Only then does readPoint read the values, since each is judged against the base and
 * the catalogue's own value. Failures go through JsonFields::fail with the path of the member at
 * fault.
 */
#include "companion/variants/sweep_reader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "companion/tournament/tournament_reader.h"
#include "companion/variants/sweep_output.h"
#include "companion/variants/variants_json.h"

using nlohmann::json;

namespace {

// The members of the head and of a value that no other file of figures
// has, as the sweep's writer names them.
constexpr const char* kFieldKey = "field";
constexpr const char* kOwnValueKey = "own_value";
constexpr const char* kHoldersKey = "holders";
constexpr const char* kValueKey = "value";
constexpr const char* kReadKey = "read";

// A skill's numeric fields hold 32 bits.
std::optional<int64_t> fieldNumber(const JsonFields& object, const char* key) {
  // Null stands for a field that is not numeric, as optionalNumber writes it, and must be caught
  // before integer() asks for a number.
  if (object.member(key).is_null()) return std::nullopt;
  const int64_t number = object.integer(key);
  if (number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    object.fail(object.path(key), "is beyond 32 bits");
  }
  return number;
}

// Entry numbers from 1, ascending, none twice.
std::vector<size_t> entryNumbers(const JsonFields& object, const char* key) {
  const json& array = object.array(key);
  std::vector<size_t> entries;
  for (size_t i = 0; i < array.size(); ++i) {
    const std::string where = object.path(key) + "[" + std::to_string(i) + "]";
    const json& number = array[i];
    // The JSON library keeps parsed whole numbers without a sign as unsigned, and a signed one
    // passes only if positive. Negative numbers, fractions and texts fail here; an unsigned 0 gets
    // through and is caught below.
    if (!number.is_number_unsigned() &&
        !(number.is_number_integer() && number.get<int64_t>() > 0)) {
      object.fail(where, "is not an entry number (a whole number from 1)");
    }
    const uint64_t entry = number.get<uint64_t>();
    if (entry == 0) object.fail(where, "is not an entry number (a whole number from 1)");
    // Both [3, 1] and [1, 3, 3] are refused. The order matters later: checkSkill searches the
    // entries, and sweepEntryFigures the holders, by binary search.
    if (!entries.empty() && entry <= entries.back()) {
      object.fail(where, "does not follow the entry before it in ascending order");
    }
    entries.push_back(entry);
  }
  return entries;
}

// The index counts from 0, as in the JSON array: the second holder is holders[1].
std::string place(const JsonFields& object, const char* key, size_t i) {
  return object.path(key) + "[" + std::to_string(i) + "]";
}

// The base: every ordered pair of the sweep's entries, in the order they
// are played.
void checkBase(const JsonFields& top, const Sweep& sweep) {
  if (sweep.base.shard) top.fail(kSweepBaseKey, "is a shard");
  std::vector<size_t> played;
  for (const EntryTotals& e : sweep.base.entries) played.push_back(e.entry);
  if (played != sweep.entries) {
    top.fail(std::string(kSweepKey) + "." + kEntriesKey, "are not the entries the base plays");
  }
  const std::vector<std::array<size_t, 2>> pairs = everyPairOf(sweep.entries);
  // Lists of different lengths make this false before the loop, so neither is indexed past its
  // end. The first pair out of place ends the loop.
  bool every = pairs.size() == sweep.base.pairs.size();
  for (size_t i = 0; every && i < pairs.size(); ++i) {
    every = sweep.base.pairs[i].first == pairs[i][0] && sweep.base.pairs[i].second == pairs[i][1];
  }
  if (!every)
    top.fail(std::string(kSweepBaseKey) + ".pairs", "are not every ordered pair of the entries");
}

// The skill swept is the catalogue's, and a holder among the entries holds
// it in the base's figures too.
void checkSkill(const JsonFields& head, const Sweep& sweep) {
  // 0 stands for not found.
  uint64_t skill = 0;
  for (const SkillTotals& s : sweep.base.skills) {
    if (s.shortname == sweep.shortname) skill = s.skill;
  }
  if (skill == 0) head.fail(head.path(kShortnameKey), "is no skill of the base's catalogue");
  for (size_t i = 0; i < sweep.holders.size(); ++i) {
    const size_t holder = sweep.holders[i];
    // The holders come from the whole roster, but the base has figures only for the entries
    // played. With entries 1 and 2 and holders 2 and 5, holder 5 cannot be checked here and is
    // passed over.
    if (!std::binary_search(sweep.entries.begin(), sweep.entries.end(), holder)) continue;
    const bool holds = std::any_of(
        sweep.base.entrySkills.begin(), sweep.base.entrySkills.end(),
        [&](const EntrySkillTotals& h) { return h.entry == holder && h.skill == skill; });
    if (!holds) head.fail(place(head, kHoldersKey, i), "does not hold the skill in the base");
  }
}

// One value: its figures against the base, of the same catalogue and
// roster files (the value is set in memory) and the same entries.
SweepPoint readPoint(const JsonFields& point, const Sweep& sweep,
                     const VariantFiguresReader& readVariant) {
  SweepPoint read;
  read.value = point.text(kValueKey);
  if (read.value.empty()) point.fail(point.path(kValueKey), "is empty");
  read.read = fieldNumber(point, kReadKey);
  // Whether a field is numeric depends on the field, not on its value, so a value's number and the
  // catalogue's own are either both there or both null.
  if (read.read.has_value() != sweep.ownValue.has_value()) {
    point.fail(point.path(kReadKey), sweep.ownValue
                                         ? "is null, but the catalogue's own value is not"
                                         : "is a number, but the catalogue's own value is null");
  }
  read.figures = readVariant(point, kSweepTournamentKey, sweep.base);
  const Tournament& t = read.figures.tournament;
  // The files' hashes stay the same for every value, because a sweep never writes the changed
  // field to them.
  if (t.catalogueSha256 != sweep.base.catalogueSha256 ||
      t.rosterSha256 != sweep.base.rosterSha256) {
    point.fail(point.path(kSweepTournamentKey), "is not of the base's catalogue and roster");
  }
  bool same = t.entries.size() == sweep.base.entries.size();
  for (size_t e = 0; same && e < t.entries.size(); ++e) {
    same = t.entries[e].entry == sweep.base.entries[e].entry &&
           t.entries[e].name == sweep.base.entries[e].name;
  }
  if (!same) point.fail(point.path(kSweepTournamentKey), "has other entries than the base");
  for (size_t i = 0; i < read.figures.pairedEntries.size(); ++i) {
    const PairedEntryCounts& e = read.figures.pairedEntries[i];
    if (e.variantEntry != e.entry || e.name != sweep.base.entries[i].name) {
      point.fail(place(point, kPairedEntriesKey, i), "is not the base's entry of its place");
    }
  }
  // Read as the catalogue's own, the value leaves the catalogue as it is.
  if (read.read && read.read == sweep.ownValue && !(t == sweep.base)) {
    point.fail(point.path(kSweepTournamentKey),
               "reads as the catalogue's own value, but is not the base's figures");
  }
  return read;
}

}  // namespace

Sweep readSweep(const JsonFields& top, const VariantFiguresReader& readVariant) {
  const JsonFields head = top.object(kSweepKey);
  Sweep sweep;
  sweep.shortname = head.text(kShortnameKey);
  if (sweep.shortname.empty()) head.fail(head.path(kShortnameKey), "is empty");
  sweep.field = head.text(kFieldKey);
  if (sweep.field.empty()) head.fail(head.path(kFieldKey), "is empty");
  sweep.ownValue = fieldNumber(head, kOwnValueKey);
  sweep.entries = entryNumbers(head, kEntriesKey);
  if (sweep.entries.size() < 2) head.fail(head.path(kEntriesKey), "names fewer than two entries");
  sweep.holders = entryNumbers(head, kHoldersKey);
  // A sweep may play only part of the roster, so the base is read with PairCoverage::Some;
  // checkBase then demands every ordered pair of the entries listed.
  sweep.base = tournamentFromJson(top.object(kSweepBaseKey), PairCoverage::Some);
  checkBase(top, sweep);
  checkSkill(head, sweep);

  const json& values = top.array(kSweepValuesKey);
  if (values.empty()) top.fail(kSweepValuesKey, "holds no value");
  // The same bound as sweepValues sets, so a file holds no more values than a list could give.
  if (values.size() > kMaxSweepValues) {
    top.fail(kSweepValuesKey, "holds " + std::to_string(values.size()) + " values: at most " +
                                  std::to_string(kMaxSweepValues));
  }
  for (size_t v = 0; v < values.size(); ++v) {
    // The path given to inside() carries the value's index, so that a failure within it names the
    // value, for example values[2].
    sweep.points.push_back(
        readPoint(top.inside(values[v], place(top, kSweepValuesKey, v)), sweep, readVariant));
  }
  return sweep;
}
