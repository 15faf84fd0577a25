/*
 * Reads a balance run back from JSON and accepts it only if its parts agree with one another.
 * Small readers first check the shape and ranges of their own piece: fields, steps, then the four
 * rounds. checkRounds and checkSteps then compare the pieces, recomputing match counts, the
 * starting values, the best step and the reason to stop. The later checks index and divide up the
 * data on the strength of the earlier ones, so the order matters. Errors go through
 * JsonFields::fail with the path of the value, and the code after such a call relies on it not
 * returning.
 */
#include "companion/variants/balance_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "companion/tournament/tournament_play.h"
#include "companion/variants/balance_run.h"

using nlohmann::json;

namespace {

// These keys must match the ones balanceJson writes, letter for letter; change both together.
constexpr const char* kBandKey = "band";
constexpr const char* kBudgetKey = "budget";
constexpr const char* kMatchesPerRoundKey = "matches_per_round";
constexpr const char* kMatchesSpentKey = "matches_spent";
constexpr const char* kStopKey = "stop";
constexpr const char* kFieldsKey = "fields";
constexpr const char* kShortnameKey = "shortname";
constexpr const char* kFieldKey = "field";
constexpr const char* kFromKey = "from";
constexpr const char* kToKey = "to";
constexpr const char* kCatalogueKey = "catalogue";
constexpr const char* kChosenKey = "chosen";
constexpr const char* kStepsKey = "steps";
constexpr const char* kValuesKey = "values";
constexpr const char* kLargestKey = "largest";
constexpr const char* kSpreadKey = "spread";
constexpr const char* kBestKey = "best";
constexpr const char* kObjectiveKey = "objective";
constexpr const char* kEntryKey = "entry";
constexpr const char* kNameKey = "name";
constexpr const char* kWinsKey = "wins";
constexpr const char* kRateKey = "rate";
constexpr const char* kLowKey = "low";
constexpr const char* kHighKey = "high";
constexpr const char* kBeforeKey = "before";
constexpr const char* kAfterKey = "after";
constexpr const char* kConfirmSeedKey = "confirm_seed";
constexpr const char* kBeforeConfirmedKey = "before_confirmed";
constexpr const char* kAfterConfirmedKey = "after_confirmed";

// Seeds are read as 64-bit counts but kept in 32 bits, so a larger one is refused before the cast
// would cut it.
constexpr uint64_t kMaxSeed = std::numeric_limits<uint32_t>::max();
// The file's figures are written with every digit a double holds; this is
// what rounding in another order may leave between them and their
// recomputation (rates in 0 .. 1, objectives in points, 0 .. 100).
constexpr double kFigureSlack = 1e-9;
// Half of the 100 points a rate can span; the spread may reach twice this.
constexpr double kMostFromEven = 50;

// Names an array element for an error message, counting from 0: the third field ends in
// "fields[2]".
std::string place(const JsonFields& object, const char* key, size_t i) {
  return object.path(key) + "[" + std::to_string(i) + "]";
}

// A finite number, whole or not.
double number(const JsonFields& object, const char* key) {
  const json& value = object.member(key);
  // The type is tested first, because get<double> on a text or null would throw the library's own
  // error, without the path.
  if (!value.is_number() || !std::isfinite(value.get<double>())) {
    object.fail(object.path(key), "is not a finite number");
  }
  return value.get<double>();
}

// The library holds a large positive number as unsigned, and reading it as int64_t would wrap:
// 9223372036854775808 would become negative. Such a number is refused like a fraction. The place
// is passed in because array elements have no key of their own.
int64_t wholeNumber(const JsonFields& object, const json& value, const std::string& where) {
  if (!value.is_number_integer() ||
      (value.is_number_unsigned() &&
       value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
    object.fail(where, "is not a whole number");
  }
  return value.get<int64_t>();
}

// The slack is absolute, not relative, which suits both scales here. A difference equal to the
// slack still passes.
bool near(double a, double b) { return std::fabs(a - b) <= kFigureSlack; }

bool sameObjective(const BalanceObjective& a, const BalanceObjective& b) {
  return near(a.largest, b.largest) && near(a.spread, b.spread);
}

// An objective in points: no rate lies more than 50 from 50, no two more
// than 100 apart.
BalanceObjective objectiveAt(const JsonFields& object) {
  const BalanceObjective o{number(object, kLargestKey), number(object, kSpreadKey)};
  if (!(o.largest >= 0 && o.largest <= kMostFromEven)) {
    object.fail(object.path(kLargestKey), "lies outside 0 .. 50 points");
  }
  if (!(o.spread >= 0 && o.spread <= 2 * kMostFromEven)) {
    object.fail(object.path(kSpreadKey), "lies outside 0 .. 100 points");
  }
  return o;
}

// Looks the word up in the table that balanceStopWord writes from, so the two directions cannot
// drift apart. The message lists the words by hand and must follow the table.
BalanceStop stopOf(const JsonFields& top) {
  const std::string word = top.text(kStopKey);
  for (const BalanceStopWord& known : kBalanceStopWords) {
    if (word == known.word) return known.stop;
  }
  top.fail(top.path(kStopKey), "is none of \"band\", \"budget\" and \"no_move\"");
}

// The order of the result matters: the values of the steps are matched to these fields by index.
std::vector<BalanceFieldFigures> fieldsOf(const JsonFields& top) {
  const json& array = top.array(kFieldsKey);
  if (array.empty() || array.size() > kMaxVaries) {
    top.fail(top.path(kFieldsKey), "holds " + std::to_string(array.size()) + " fields, not 1 to " +
                                       std::to_string(kMaxVaries));
  }
  std::vector<BalanceFieldFigures> fields;
  for (size_t i = 0; i < array.size(); ++i) {
    const JsonFields f = top.inside(array[i], place(top, kFieldsKey, i));
    BalanceFieldFigures field;
    field.shortname = f.text(kShortnameKey);
    field.field = f.text(kFieldKey);
    field.range = {f.integer(kFromKey), f.integer(kToKey)};
    // Not held to the range, unlike chosen: the catalogue may lie outside it, and checkSteps
    // clamps it to find the starting value.
    field.catalogueValue = f.integer(kCatalogueKey);
    field.chosen = f.integer(kChosenKey);
    // A range of a single value is refused too, since from must be strictly below to.
    if (field.range.from >= field.range.to) f.fail(f.path(kFromKey), "is not below to");
    if (field.chosen < field.range.from || field.chosen > field.range.to) {
      f.fail(f.path(kChosenKey), "lies outside from .. to");
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

// Needs the fields already read, as a step's values are checked one by one against the ranges at
// the same index. The result has at least one step, which checkSteps needs for front and back.
std::vector<BalanceStep> stepsOf(const JsonFields& top,
                                 const std::vector<BalanceFieldFigures>& fields) {
  const json& array = top.array(kStepsKey);
  if (array.empty() || array.size() > kMaxBalanceSteps) {
    top.fail(top.path(kStepsKey), "holds " + std::to_string(array.size()) + " steps, not 1 to " +
                                      std::to_string(kMaxBalanceSteps));
  }
  std::vector<BalanceStep> steps;
  for (size_t i = 0; i < array.size(); ++i) {
    const JsonFields s = top.inside(array[i], place(top, kStepsKey, i));
    BalanceStep step;
    const json& values = s.array(kValuesKey);
    // Must precede the loop below, which uses k to index fields as well.
    if (values.size() != fields.size()) {
      s.fail(s.path(kValuesKey), "holds " + std::to_string(values.size()) + " values for " +
                                     std::to_string(fields.size()) + " fields");
    }
    for (size_t k = 0; k < values.size(); ++k) {
      const std::string where = place(s, kValuesKey, k);
      const int64_t value = wholeNumber(s, values[k], where);
      if (value < fields[k].range.from || value > fields[k].range.to) {
        s.fail(where, "lies outside its field's range");
      }
      step.values.push_back(value);
    }
    step.matchesSpent = s.count(kMatchesSpentKey);
    step.objective = objectiveAt(s);
    steps.push_back(std::move(step));
  }
  return steps;
}

// Reads one round robin and trusts only its counts: rates, bounds and objective are worked out
// again from wins and matches, and the file's own figures must agree within the slack.
BalanceRound roundOf(const JsonFields& top, const char* key) {
  const JsonFields object = top.object(key);
  BalanceRound round;
  round.objective = objectiveAt(object.object(kObjectiveKey));
  const json& array = object.array(kEntriesKey);
  // The lower limit also keeps own.size() - 1 in checkRounds from being zero or wrapping.
  if (array.size() < 2 || array.size() > kMaxTournamentEntries) {
    object.fail(object.path(kEntriesKey), "holds " + std::to_string(array.size()) +
                                              " entries, not 2 to " +
                                              std::to_string(kMaxTournamentEntries));
  }
  std::vector<double> rates;
  for (size_t i = 0; i < array.size(); ++i) {
    const JsonFields e = object.inside(array[i], place(object, kEntriesKey, i));
    BalanceEntryRate entry;
    entry.entry = e.count(kEntryKey);
    entry.name = e.text(kNameKey);
    const uint64_t matches = e.count(kMatchesKey);
    const uint64_t wins = e.count(kWinsKey);
    // Entries must run 1, 2, 3 and so on without gaps, so position i is the same entry in each of
    // the four rounds.
    if (entry.entry != i + 1) e.fail(e.path(kEntryKey), "is not " + std::to_string(i + 1));
    // Tested before the interval is computed, which would otherwise be given a share above 1.
    if (wins > matches) e.fail(e.path(kWinsKey), "is more than its matches");
    entry.rate = wilsonInterval(wins, matches);
    const struct {
      const char* key;
      double expected;
    } figures[] = {
        {kRateKey, entry.rate.rate}, {kLowKey, entry.rate.low}, {kHighKey, entry.rate.high}};
    for (const auto& figure : figures) {
      if (!near(number(e, figure.key), figure.expected)) {
        e.fail(e.path(figure.key), "is not what its wins and matches give");
      }
    }
    // Taken from the counts rather than the file's rate, so the slack does not add up in the
    // objective. No matches count as a rate of 0.
    rates.push_back(matches ? double(wins) / double(matches) : 0);
    round.entries.push_back(std::move(entry));
  }
  if (!sameObjective(round.objective, objectiveOf(rates))) {
    object.fail(object.path(kObjectiveKey), "is not that of its entries' rates");
  }
  return round;
}

// The four round robins play the same entries, each every other entry
// both sides at the file's matches.
void checkRounds(const JsonFields& top, const BalanceFigures& figures) {
  const std::vector<BalanceEntryRate>& own = figures.before.entries;
  // With 4 entries at 1000 matches an entry plays 3 others on 2 sides, 2 * 3 * 1000 = 6000
  // matches.
  const uint64_t played = 2 * (own.size() - 1) * figures.matches;
  const struct {
    const char* key;
    const BalanceRound& round;
  } rounds[] = {{kBeforeKey, figures.before},
                {kAfterKey, figures.after},
                {kBeforeConfirmedKey, figures.beforeConfirmed},
                {kAfterConfirmedKey, figures.afterConfirmed}};
  for (const auto& [key, round] : rounds) {
    // The sizes must agree before the loop below indexes round.entries by the places of own.
    if (round.entries.size() != own.size()) {
      top.fail(top.path(key), "has other entries than before");
    }
    for (size_t i = 0; i < own.size(); ++i) {
      const std::string where = top.path(key) + "." + place(top, kEntriesKey, i);
      if (round.entries[i].name != own[i].name) top.fail(where, "has another name than before");
      if (round.entries[i].rate.trials != played) {
        top.fail(where + "." + kMatchesKey, "is not every other entry both sides at " +
                                                std::to_string(figures.matches) + " matches (" +
                                                std::to_string(played) + ")");
      }
    }
  }
  // Counts each ordered pair once: 4 entries at 1000 matches give 4 * 3 * 1000 = 12000. This is
  // half the sum of the entries' own 6000, as a match counts for both its sides. The 128 bits keep
  // a product from wrapping round to the file's number.
  const unsigned __int128 perRound =
      static_cast<unsigned __int128>(own.size()) * (own.size() - 1) * figures.matches;
  if (perRound != figures.matchesPerRound) {
    top.fail(top.path(kMatchesPerRoundKey), "is not one round robin of the entries");
  }
}

// Every step one round more than the one before, each candidate once, the
// first the catalogue's values, the best the first least, the stop what
// the steps say.
void checkSteps(const JsonFields& top, const BalanceFigures& figures) {
  std::set<std::vector<int64_t>> seen;
  for (size_t i = 0; i < figures.steps.size(); ++i) {
    const BalanceStep& step = figures.steps[i];
    const std::string where = place(top, kStepsKey, i);
    // Counted from the first step, not from the one before: at 12000 a round, step 0 must show
    // 12000 and step 2 must show 36000.
    const unsigned __int128 spent = static_cast<unsigned __int128>(i + 1) * figures.matchesPerRound;
    if (step.matchesSpent != spent) {
      top.fail(where + "." + kMatchesSpentKey, "is not one round more than the step before");
    }
    if (step.matchesSpent > figures.budget) {
      top.fail(where + "." + kMatchesSpentKey, "is beyond the budget");
    }
    // insert reports whether the values were new, so one call both tests and records them.
    if (!seen.insert(step.values).second) top.fail(where, "plays values played before");
  }
  if (figures.steps.back().matchesSpent != figures.matchesSpent) {
    top.fail(top.path(kMatchesSpentKey), "is not the last step's");
  }
  // The search starts from the catalogue's values moved into the ranges: a catalogue value of 120
  // in a range of 50 .. 100 starts at 100. ownInRanges stays true only if no value had to move.
  std::vector<int64_t> start;
  bool ownInRanges = true;
  for (const BalanceFieldFigures& field : figures.fields) {
    start.push_back(std::clamp(field.catalogueValue, field.range.from, field.range.to));
    ownInRanges = ownInRanges && start.back() == field.catalogueValue;
  }
  if (figures.steps.front().values != start) {
    top.fail(place(top, kStepsKey, 0), "is not the catalogue's values inside the ranges");
  }
  // Must come before best is used as an index in the next line.
  if (figures.best >= figures.steps.size()) top.fail(top.path(kBestKey), "is no step");
  const BalanceStep& best = figures.steps[figures.best];
  for (size_t i = 0; i < figures.steps.size(); ++i) {
    const BalanceObjective& o = figures.steps[i].objective;
    // A step before the best must be strictly worse, while a later one may be equal but not
    // better. So with equal objectives the earliest step is the best.
    if (i < figures.best ? !(best.objective < o) : o < best.objective) {
      top.fail(top.path(kBestKey), "is not the first step of the least objective");
    }
  }
  for (size_t k = 0; k < figures.fields.size(); ++k) {
    if (best.values[k] != figures.fields[k].chosen) {
      top.fail(place(top, kFieldsKey, k) + "." + kChosenKey, "is not the best step's value");
    }
  }
  // The best values were played again as the after round, on the search's seeds, so the two
  // objectives must agree.
  if (!sameObjective(figures.after.objective, best.objective)) {
    top.fail(top.path(kAfterKey), "is not the best step's round robin");
  }
  // When a value had to be moved into its range, the first step did not play the catalogue's own
  // values, and its objective may rightly differ from before.
  if (ownInRanges && !sameObjective(figures.before.objective, figures.steps[0].objective)) {
    top.fail(top.path(kBeforeKey), "is not the first step's round robin");
  }
  // The edge belongs to the band: a largest distance of exactly 2 points meets a band of 2.
  const bool inBand = best.objective.largest <= figures.band;
  switch (figures.stop) {
    case BalanceStop::Band:
      // The search ends as soon as a step lies inside the band, so that step must be both the best
      // and the last.
      if (!inBand || figures.best + 1 != figures.steps.size()) {
        top.fail(top.path(kStopKey), "is band, but the last step is not the best inside it");
      }
      break;
    case BalanceStop::Budget:
      // With 48000 spent and 12000 a round, a budget of 50000 is used up, but one of 60000 would
      // just hold another round and is refused here.
      if (figures.matchesSpent + figures.matchesPerRound <= figures.budget) {
        top.fail(top.path(kStopKey), "is budget, but the budget holds another round");
      }
      // A budget stop must also pass the test below: had the best step been inside the band, the
      // stop would be band.
      [[fallthrough]];
    case BalanceStop::NoMove:
      if (inBand) top.fail(top.path(kStopKey), "is not band, but a step lies inside the band");
      break;
  }
}

}  // namespace

// Reads the single values first, then the fields, the steps that depend on them, and the rounds.
// The checks across parts come last, when the pieces they compare have passed their own tests.
BalanceFigures readBalanceFigures(const JsonFields& top) {
  BalanceFigures figures;
  const uint64_t seed = top.count(kSeedKey);
  if (seed > kMaxSeed) top.fail(top.path(kSeedKey), "is beyond 32 bits");
  figures.seed = static_cast<uint32_t>(seed);
  figures.matches = top.count(kMatchesKey);
  if (figures.matches < 1 || figures.matches > kMaxMatchesPerPair) {
    top.fail(top.path(kMatchesKey), "is not 1 to 2^32");
  }
  figures.band = number(top, kBandKey);
  // Written as a negated condition with 0 left out: a band of 0 is refused, one of exactly
  // kMaxBand is accepted.
  if (!(figures.band > 0 && figures.band <= kMaxBand)) {
    top.fail(top.path(kBandKey), "lies outside (0, 50]");
  }
  figures.budget = top.count(kBudgetKey);
  figures.matchesPerRound = top.count(kMatchesPerRoundKey);
  figures.matchesSpent = top.count(kMatchesSpentKey);
  if (figures.matchesSpent > figures.budget) {
    top.fail(top.path(kMatchesSpentKey), "is beyond the budget");
  }
  figures.stop = stopOf(top);
  figures.fields = fieldsOf(top);
  figures.steps = stepsOf(top, figures.fields);
  figures.best = top.count(kBestKey);
  const uint64_t confirmSeed = top.count(kConfirmSeedKey);
  // The sum wraps at 32 bits as seeds do: seed 4294967295 with 10 matches gives 9. The file's
  // number is compared in full width, so one beyond 32 bits cannot match.
  if (confirmSeed != static_cast<uint32_t>(seed + figures.matches)) {
    top.fail(top.path(kConfirmSeedKey), "is not the seed after the search's matches");
  }
  figures.confirmSeed = static_cast<uint32_t>(confirmSeed);
  figures.before = roundOf(top, kBeforeKey);
  figures.after = roundOf(top, kAfterKey);
  figures.beforeConfirmed = roundOf(top, kBeforeConfirmedKey);
  figures.afterConfirmed = roundOf(top, kAfterConfirmedKey);
  // Comes before checkSteps, which multiplies matchesPerRound and so needs it confirmed against
  // the entries.
  checkRounds(top, figures);
  checkSteps(top, figures);
  return figures;
}
