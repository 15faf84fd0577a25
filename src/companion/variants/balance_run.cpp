/*
 * Runs a balance search over real round robins. readVary turns a --vary text into a checked field
 * and range, and runBalance then has searchBalance propose values, plays each proposal as an
 * edited copy of the catalogue and scores it from the entries' win rates. The values in a
 * candidate stand in the order of the varies, and that vector is also the key under which its
 * tournament is kept. Once the search ends, the catalogue's own values and the chosen ones are
 * played again on a second set of seeds.
 */
#include "companion/variants/balance_run.h"

#include <charconv>
#include <map>
#include <memory>

#include "catalogue/skill_fields.h"
#include "companion/variants/skill_setting.h"

namespace {

constexpr const char* kOptionPrefix = "option";
constexpr const char* kRangeDots = "..";

// 1 .. kOptions for option1 .. option5, else 0.
int optionNumber(const std::string& field) {
  // Exactly one character may follow the prefix, so option3 gives 3, while option0, option12 and a
  // bare option give 0.
  const std::string prefix = kOptionPrefix;
  if (field.size() != prefix.size() + 1 || field.compare(0, prefix.size(), prefix) != 0) return 0;
  const char digit = field.back();
  return digit >= '1' && digit <= '0' + kOptions ? digit - '0' : 0;
}

// Flags count as numeric because fieldValue reads them as integers. The code must be checked
// before skillField is asked for its row.
bool isNumericField(const std::string& field) {
  if (optionNumber(field) > 0) return true;
  const int32_t code = skillFieldCode(field.c_str());
  if (code == kNoFieldCode) return false;
  const FieldKind kind = skillField(code).kind;
  return kind == FieldKind::Integer || kind == FieldKind::Flag;
}

// The whole text must be one number that fits int64_t: from_chars stops at the first byte it can't
// use, so "12x" fails on the end check, and leading spaces or a plus sign are refused too.
bool readInteger(const std::string& text, int64_t& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end && !text.empty();
}

// Throws unless the reader keeps value as it is.
void requireKept(const Catalogue& catalogue, int32_t skill, const std::string& field,
                 int64_t value) {
  // The value is tried on a copy, so the caller's catalogue stays as it was whether or not the
  // reader takes it.
  Catalogue scratch(catalogue);
  try {
    setSkillField(scratch, skill, field, std::to_string(value));
  } catch (const VariantError& e) {
    throw VariantError("the catalogue reader refuses " + std::to_string(value) + ": " + e.what());
  }
  // Reading the field back finds a value that was accepted but changed. Without this, the search
  // would score one number under the label of another.
  const int64_t kept = fieldValue(scratch, skill, field);
  if (kept != value) {
    throw VariantError("the catalogue reader reads " + std::to_string(value) + " for " + field +
                       " as " + std::to_string(kept));
  }
}

}  // namespace

// Does not check its arguments: skill must be a valid index and field one that isNumericField
// accepts, as readVary makes sure before it calls this.
int64_t fieldValue(const Catalogue& catalogue, int32_t skill, const std::string& field) {
  const SkillDef& record = catalogue.SkillTable[skill];
  if (const int option = optionNumber(field)) return record.option[option - 1];
  const SkillField& row = skillField(skillFieldCode(field.c_str()));
  return row.kind == FieldKind::Flag ? int64_t{record.*row.flag} : int64_t{record.*row.integer};
}

BalanceVary readVary(const std::string& text, const Catalogue& catalogue) {
  const size_t equals = text.find('=');
  // Searching backwards from the equals sign keeps the dots of the range out of it and lets a
  // shortname hold dots itself: A.B.damage=10..20 splits into A.B, damage and 10..20.
  const size_t dot = text.rfind('.', equals);
  if (equals == std::string::npos || dot == std::string::npos || dot == 0) {
    throw VariantError("'" + text + "' is not SHORTNAME.FIELD=FROM..TO");
  }
  BalanceVary vary;
  vary.shortname = text.substr(0, dot);
  vary.field = text.substr(dot + 1, equals - dot - 1);
  vary.skill = skillOfShortname(catalogue, vary.shortname);
  if (!isNumericField(vary.field)) {
    throw VariantError("'" + vary.field +
                       "' is no numeric field of a skill (an integer or flag field, or option1 "
                       ".. option5)");
  }
  const std::string range = text.substr(equals + 1);
  const size_t dots = range.find(kRangeDots);
  if (dots == std::string::npos || !readInteger(range.substr(0, dots), vary.range.from) ||
      !readInteger(range.substr(dots + 2), vary.range.to)) {
    throw VariantError("'" + range + "' is no range FROM..TO of whole numbers");
  }
  // Equal ends are refused as well, so an accepted range holds at least two values.
  if (vary.range.from >= vary.range.to) {
    throw VariantError("the range " + range + " is empty or reversed: FROM must be below TO");
  }
  requireKept(catalogue, vary.skill, vary.field, vary.range.from);
  requireKept(catalogue, vary.skill, vary.field, vary.range.to);
  // This value may lie outside the range; runBalance clamps it for the search's start but still
  // uses it unclamped for the before figures.
  vary.catalogueValue = fieldValue(catalogue, vary.skill, vary.field);
  return vary;
}

// Compares the resolved skill index and not the shortname. Two varies of one field would put two
// settings for it into the same variant, and the label would then claim both.
void refuseRepeatedVaries(const std::vector<BalanceVary>& varies) {
  for (size_t i = 0; i < varies.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (varies[i].skill == varies[j].skill && varies[i].field == varies[j].field) {
        throw VariantError(varies[i].shortname + "." + varies[i].field + " is varied twice");
      }
    }
  }
}

// values must hold a number for each vary, in the same order. The label joins the settings with
// spaces, as in A.damage=10 B.option1=3.
Variant balanceVariant(const std::vector<BalanceVary>& varies, const std::vector<int64_t>& values) {
  Variant variant;
  for (size_t i = 0; i < varies.size(); ++i) {
    variant.label += (i ? " " : "") + varies[i].shortname + "." + varies[i].field + "=" +
                     std::to_string(values[i]);
    variant.edits.push_back(
        FieldSetting{varies[i].shortname, varies[i].field, std::to_string(values[i])});
  }
  return variant;
}

// Each entry meets every other one from both sides, so 4 entries at 200 matches a pair make 4 * 3
// * 200 = 2400 matches.
uint64_t roundMatches(const Roster& roster, uint64_t matchesPerPair) {
  const uint64_t entries = roster.size();
  return entries * (entries > 0 ? entries - 1 : 0) * matchesPerPair;
}

std::vector<double> entryRates(const Tournament& tournament) {
  std::vector<double> rates;
  for (const EntryTotals& entry : tournament.entries) {
    // An entry without matches gets rate 0, which objectiveOf counts as 50 points from even.
    rates.push_back(entry.matches ? double(entry.wins) / double(entry.matches) : 0);
  }
  return rates;
}

BalanceRun runBalance(const PlayInputs& base, const std::vector<BalanceVary>& varies,
                      const BalancePlan& plan, const TournamentProgress& progress) {
  BalanceRun run;
  run.varies = varies;
  run.plan = plan;
  run.matchesPerRound = roundMatches(base.roster, plan.matches);
  // A budget of 0 stands for the default number of rounds: at 2400 matches a round, 60 * 2400 =
  // 144000. The resolved figure is stored in run.plan, so the result shows what was applied.
  const uint64_t budget = plan.budget ? plan.budget : kDefaultBudgetRounds * run.matchesPerRound;
  run.plan.budget = budget;

  uint64_t spent = 0;
  const auto play = [&](const std::vector<int64_t>& values, uint32_t seed, uint64_t total) {
    // Each candidate is built from base and not from the candidate before it, so edits never pile
    // up.
    const AppliedVariant applied = applyVariant(base, balanceVariant(varies, values));
    TournamentPlan tournamentPlan;
    tournamentPlan.seed = seed;
    tournamentPlan.matches = plan.matches;
    tournamentPlan.jobs = plan.jobs;
    // Copied before spent grows, so this round's progress carries on from the rounds already
    // played: with 2400 matches a round, the third one reports from 4800 on.
    const uint64_t offset = spent;
    TournamentProgress shown;
    if (progress)
      shown = [&, offset, total](uint64_t done, uint64_t) { progress(offset + done, total); };
    Tournament t =
        playTournament(*applied.inputs.catalogue, applied.inputs.roster, tournamentPlan, shown);
    t.catalogueSha256.clear();  // of no file: the edited catalogue is in memory only
    t.rosterSha256 = base.rosterSha256;
    spent += run.matchesPerRound;
    return t;
  };

  // Keeps every tournament of the search, so that the chosen round robin, and the catalogue's own
  // if it was played, need not be played again.
  std::map<std::vector<int64_t>, Tournament> played;
  BalanceSearchPlan searchPlan;
  for (const BalanceVary& vary : varies) {
    searchPlan.ranges.push_back(vary.range);
    // The search must start inside the ranges: a catalogue value of 5 with the range 10..20 starts
    // at 10.
    searchPlan.start.push_back(std::clamp(vary.catalogueValue, vary.range.from, vary.range.to));
  }
  searchPlan.band = plan.band;
  searchPlan.budget = budget;
  searchPlan.matchesPerCandidate = run.matchesPerRound;
  run.search = searchBalance(searchPlan, [&](const std::vector<int64_t>& values) {
    Tournament t = play(values, plan.seed, budget);
    const BalanceObjective objective = objectiveOf(entryRates(t));
    played.emplace(values, std::move(t));
    return objective;
  });
  // Needs at least one played step, so a budget given by the caller must cover one full round;
  // at() throws when there is none.
  run.chosen = run.search.steps.at(run.search.best).values;
  run.after = played.at(run.chosen);

  // Unclamped, unlike searchPlan.start, so the lookup below misses when a catalogue value lies
  // outside its range.
  std::vector<int64_t> own;
  for (const BalanceVary& vary : varies) own.push_back(vary.catalogueValue);
  // The confirmation plays two round robins more, three when the search
  // never played the catalogue's own values; the progress ends at its total.
  const bool ownPlayed = played.count(own) != 0;
  const uint64_t confirmTotal = spent + (ownPlayed ? 2 : 3) * run.matchesPerRound;
  // Played on plan.seed like the search's candidates, so that before and after differ in their
  // values and not in their seeds.
  run.before = ownPlayed ? played.at(own) : play(own, plan.seed, confirmTotal);
  // With seed 1000 and 200 matches a pair the confirming seeds begin at 1200, past those of the
  // search.
  run.confirmSeed = static_cast<uint32_t>(plan.seed + plan.matches);
  // Both confirming rounds share one seed, which keeps them comparable with each other.
  run.beforeConfirmed = play(own, run.confirmSeed, confirmTotal);
  run.afterConfirmed = play(run.chosen, run.confirmSeed, confirmTotal);
  return run;
}
