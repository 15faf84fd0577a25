/*
 * Plays a round robin for the base catalogue and for values of one skill's field, then compares
 * each entry's win rate between the two. Text goes through sweepValues; runSweep has sweepVariants
 * build one altered catalogue per value, so a refused value throws before a match is played. Only
 * the catalogues that are not found equal to the base reach playVariants; the others get the
 * base's figures, and the points keep the plan's order. sweepEntryFigures later turns the stored
 * counts into rates and paired differences, and needs the holders in ascending order.
 */
#include "companion/variants/sweep.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "catalogue/skill_fields.h"
#include "companion/variants/skill_setting.h"

namespace {

// rangeValues steps over this mark as two characters, so its length and that offset change
// together.
constexpr const char* kRangeMark = "..";

// In place of a value's place among the variants played: it takes the base's.
constexpr size_t kOwnValuePlay = static_cast<size_t>(-1);

std::string boundText() { return "at most " + std::to_string(kMaxSweepValues) + " values"; }

// A whole number of the range, all of text.
int64_t rangeNumber(const std::string& text, const std::string& list) {
  // strtoll sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
  // number. Empty text needs its own test: strtoll stops at its end at once and would pass it as
  // 0.
  errno = 0;
  char* end = nullptr;
  const long long number = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE) {
    throw VariantError("'" + list + "' is no range FROM..TO/STEP of whole numbers");
  }
  return number;
}

// mark is the place of the two dots. In "6..24/6" it is 1 and the slash is at 5, so TO takes 5 - 1
// - 2 = 2 characters, "24". A slash before the mark stays in FROM, where rangeNumber refuses it.
std::vector<std::string> rangeValues(const std::string& list, size_t mark) {
  const size_t slash = list.find('/', mark);
  const std::string from = list.substr(0, mark);
  const std::string to =
      list.substr(mark + 2, slash == std::string::npos ? slash : slash - mark - 2);
  const int64_t first = rangeNumber(from, list);
  const int64_t last = rangeNumber(to, list);
  const int64_t step = slash == std::string::npos ? 1 : rangeNumber(list.substr(slash + 1), list);
  // The step is tested before it divides and the order before the unsigned subtraction below.
  // 6..24/6 counts (24 - 6) / 6 + 1 = 4 values; 6..25/6 also counts 4, ending at 24.
  if (step < 1) throw VariantError("the STEP of '" + list + "' must be 1 or more");
  if (first > last) throw VariantError("the range '" + list + "' runs backwards");
  // Counted before it is built, so a range of a billion values costs nothing.
  const uint64_t count =
      (static_cast<uint64_t>(last) - static_cast<uint64_t>(first)) / static_cast<uint64_t>(step) +
      1;
  if (count > kMaxSweepValues) {
    throw VariantError("'" + list + "' gives " + std::to_string(count) + " values: " + boundText());
  }
  std::vector<std::string> values;
  for (uint64_t k = 0; k < count; ++k) {
    values.push_back(std::to_string(first + static_cast<int64_t>(k) * step));
  }
  return values;
}

// The pointer leads into figures and is null where the entry has no paired counts;
// sweepEntryFigures then leaves the entry out.
const PairedEntryCounts* pairedOf(const VariantFigures& figures, size_t entry) {
  for (const PairedEntryCounts& counts : figures.pairedEntries) {
    if (counts.entry == entry) return &counts;
  }
  return nullptr;
}

const EntryTotals* totalsOf(const Tournament& tournament, size_t entry) {
  for (const EntryTotals& totals : tournament.entries) {
    if (totals.entry == entry) return &totals;
  }
  return nullptr;
}

// Compares the member's whole storage, so bytes after the end of a text count too. A difference
// there only means that the value is played rather than given the base's figures.
template <typename Member>
bool sameMember(const SkillDef& a, const SkillDef& b, Member SkillDef::*member) {
  return std::memcmp(&(a.*member), &(b.*member), sizeof(a.*member)) == 0;
}

// Two records alike in every field the reader fills and in the codes of
// their costs; the padding between members is not compared.
bool sameRecord(const SkillDef& a, const SkillDef& b) {
  if (!sameMember(a, b, &SkillDef::costCodes)) return false;
  for (const SkillField& row : kSkillFields) {
    if ((row.integer && !sameMember(a, b, row.integer)) ||
        (row.flag && !sameMember(a, b, row.flag)) || (row.text && !sameMember(a, b, row.text)) ||
        (row.costs && !sameMember(a, b, row.costs)) ||
        (row.flags && !sameMember(a, b, row.flags)) ||
        (row.options && !sameMember(a, b, row.options))) {
      return false;
    }
  }
  return true;
}

// Two catalogues of the same records: what compileCosts makes of them is
// then the same too, and so is every match.
bool sameCatalogue(const Catalogue& a, const Catalogue& b) {
  if (a.skillCount != b.skillCount ||
      std::memcmp(a.ShortnameIndex, b.ShortnameIndex, sizeof a.ShortnameIndex) != 0) {
    return false;
  }
  for (int32_t k = 0; k < a.skillCount; ++k) {
    if (!sameRecord(a.SkillTable[k], b.SkillTable[k])) return false;
  }
  return true;
}

// The figures playVariants gives a variant that is the base: the base's
// tournament, and paired counts of every match with none won otherwise.
VariantFigures baseAgainstItself(const Tournament& base, const VariantPlan& plan) {
  VariantFigures figures;
  figures.tournament = base;
  for (const auto& [first, second] : plan.pairs) {
    PairedPairCounts counts;
    counts.first = counts.variantFirst = first;
    counts.second = counts.variantSecond = second;
    counts.matches = plan.matches;
    figures.pairedPairs.push_back(counts);
  }
  for (const EntryTotals& totals : base.entries) {
    PairedEntryCounts counts;
    counts.entry = counts.variantEntry = totals.entry;
    counts.name = totals.name;
    // An entry's matches are those of the pairs it is in on either side: with pairs (1, 2) and (2,
    // 1) of 100 matches, entry 1 has 200.
    for (const PairedPairCounts& pair : figures.pairedPairs) {
      if (pair.first == totals.entry || pair.second == totals.entry) counts.matches += pair.matches;
    }
    figures.pairedEntries.push_back(std::move(counts));
  }
  return figures;
}

}  // namespace

std::vector<std::string> sweepValues(const std::string& list) {
  if (list.empty()) throw VariantError("the list of values is empty");
  // The mark is looked for before the commas, so a list mixing both, such as "1,2..5", is taken as
  // a range and refused for its FROM "1,2".
  if (const size_t mark = list.find(kRangeMark); mark != std::string::npos) {
    return rangeValues(list, mark);
  }
  std::vector<std::string> values;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    const std::string value =
        list.substr(start, comma == std::string::npos ? comma : comma - start);
    if (value.empty()) throw VariantError("'" + list + "' has an empty value");
    // Tested before the value is added: a list of exactly kMaxSweepValues passes, and the next
    // value throws.
    if (values.size() == kMaxSweepValues) {
      throw VariantError("'" + list + "' has more than " + std::to_string(kMaxSweepValues) +
                         " values: " + boundText());
    }
    values.push_back(value);
    if (comma == std::string::npos) return values;
    start = comma + 1;
  }
}

std::optional<int64_t> numericField(const Catalogue& catalogue, int32_t skill,
                                    const std::string& field) {
  const SkillDef& record = catalogue.SkillTable[skill];
  const std::string prefix = "option";
  // "option3" reads option[2]. Plain "option" fails the length test and ends as no number, since
  // its row in the table is neither an integer nor a flag.
  if (field.size() == prefix.size() + 1 && field.compare(0, prefix.size(), prefix) == 0 &&
      field.back() >= '1' && field.back() <= '0' + kOptions) {
    return record.option[field.back() - '1'];
  }
  const int32_t code = skillFieldCode(field.c_str());
  if (code == kNoFieldCode) return std::nullopt;
  const SkillField& row = skillField(code);
  if (row.kind == FieldKind::Integer) return record.*row.integer;
  if (row.kind == FieldKind::Flag) return record.*row.flag;
  return std::nullopt;
}

std::vector<size_t> holdersOf(const PlayInputs& inputs, const std::string& shortname) {
  // The roster's tokens are compared byte for byte, so the UTF-8 shortname must first take their
  // encoding. The whole roster is searched, not just the entries a plan plays.
  const std::string token = shiftJisText(shortname);
  std::vector<size_t> holders;
  for (size_t e = 0; e < inputs.roster.size(); ++e) {
    const std::vector<std::string> tokens = listTokens(inputs.roster[e]);
    if (std::find(tokens.begin(), tokens.end(), token) != tokens.end()) holders.push_back(e + 1);
  }
  return holders;
}

std::vector<AppliedVariant> sweepVariants(const PlayInputs& base, const SweepPlan& plan) {
  // The result is dropped. A failure here carries no value in front of its message, and comes even
  // when the plan has no values.
  skillOfShortname(*base.catalogue, plan.shortname);
  std::vector<AppliedVariant> variants;
  for (const std::string& value : plan.values) {
    const Variant variant{
        plan.field + " " + value, nullptr, {FieldSetting{plan.shortname, plan.field, value}}};
    try {
      variants.push_back(applyVariant(base, variant));
    } catch (const VariantError& e) {
      throw VariantError(plan.field + " " + value + ": " + e.what());
    }
  }
  return variants;
}

Sweep runSweep(const PlayInputs& base, const SweepPlan& plan, const TournamentProgress& progress) {
  std::vector<AppliedVariant> variants = sweepVariants(base, plan);
  Sweep sweep;
  sweep.shortname = plan.shortname;
  sweep.field = plan.field;
  // The index found in the base serves every variant's catalogue as well: setSkillField changes a
  // record in place and refuses to set the shortname.
  const int32_t skill = skillOfShortname(*base.catalogue, plan.shortname);
  sweep.ownValue = numericField(*base.catalogue, skill, plan.field);
  sweep.entries = plan.entries;
  if (sweep.entries.empty()) {
    sweep.entries.resize(base.roster.size());
    std::iota(sweep.entries.begin(), sweep.entries.end(), size_t{1});
  }
  // readSweep accepts the written entries only in ascending order.
  std::sort(sweep.entries.begin(), sweep.entries.end());
  sweep.holders = holdersOf(base, plan.shortname);

  VariantPlan play;
  play.seed = plan.seed;
  play.matches = plan.matches;
  play.pairs = everyPairOf(sweep.entries);
  play.jobs = plan.jobs;
  play.chunkMatches = plan.chunkMatches;
  // A value read as the catalogue's own plays the base's matches again, to
  // the same outcomes: only the others are played.
  std::vector<std::optional<int64_t>> read;
  std::vector<AppliedVariant> played;
  std::vector<size_t> playedAt(variants.size(), kOwnValuePlay);
  for (size_t v = 0; v < variants.size(); ++v) {
    read.push_back(numericField(*variants[v].inputs.catalogue, skill, plan.field));
    // Two empty numbers would compare equal, so read[v] is tested first: a field that is not
    // numeric is played for each value. The equal number alone is not enough either, as the whole
    // catalogue must match for the outcomes to be the same.
    if (read[v] && read[v] == sweep.ownValue &&
        sameCatalogue(*variants[v].inputs.catalogue, *base.catalogue)) {
      continue;
    }
    // With values 6, 12, 18 and an own value of 12, playedAt becomes 0, kOwnValuePlay, 1. The
    // variant is moved away here, so its number had to be read before.
    playedAt[v] = played.size();
    played.push_back(std::move(variants[v]));
  }
  VariantsRun run = playVariants(base, played, play, progress);
  // baseAgainstItself copies run.base, which is why the base is moved into the sweep only after
  // this loop. Each played variant has one place in playedAt, so its figures are moved out once.
  for (size_t v = 0; v < read.size(); ++v) {
    sweep.points.push_back({plan.values[v], read[v],
                            playedAt[v] == kOwnValuePlay ? baseAgainstItself(run.base, play)
                                                         : std::move(run.variants[playedAt[v]])});
  }
  sweep.base = std::move(run.base);
  sweep.matchesPlayed = plan.matches * play.pairs.size() * (1 + played.size());
  return sweep;
}

std::vector<SweepEntryFigures> sweepEntryFigures(const Sweep& sweep, const SweepPoint& point) {
  std::vector<SweepEntryFigures> rows;
  for (const size_t entry : sweep.entries) {
    const EntryTotals* before = totalsOf(sweep.base, entry);
    const EntryTotals* after = totalsOf(point.figures.tournament, entry);
    const PairedEntryCounts* paired = pairedOf(point.figures, entry);
    if (before == nullptr || after == nullptr || paired == nullptr) continue;
    SweepEntryFigures row;
    row.entry = entry;
    row.name = before->name;
    row.holds = std::binary_search(sweep.holders.begin(), sweep.holders.end(), entry);
    row.matches = after->matches;
    row.wins = after->wins;
    row.rate = wilsonInterval(after->wins, after->matches);
    // Of 200 matches, 90 won by the base and 100 by the variant, 5 only by the base and 15 only by
    // the variant: the difference is 10 / 200 = 0.05, the interval about 0.007 to 0.093, and the
    // change counts as significant.
    row.difference = pairedDifference(paired->matches, before->wins, after->wins,
                                      paired->baseOnlyWins, paired->variantOnlyWins);
    rows.push_back(std::move(row));
  }
  return rows;
}
