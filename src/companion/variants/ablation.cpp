/*
 * Measures what a skill adds to an entry by playing the entry's pairs with its whole list and
 * again with one skill removed. The choice of skills is settled for the whole plan first, then
 * ablate builds one variant per skill, plays them beside the base and gathers the figures by
 * entry. baseRateOf and skillWorths work afterwards on a finished Ablation and play nothing.
 * Entries and skills are numbered from 1 in the results, while the roster and the skill table are
 * indexed from 0.
 */
#include "companion/variants/ablation.h"

#include <algorithm>

#include "companion/text/shift_jis_decoder.h"
#include "companion/variants/skill_setting.h"

namespace {

// The skills to take out of an entry's list: each token once, in list
// order, or those the plan names.
struct EntrySkills {
  // shortnames and skills run in step: index k in both is the same skill, and ablate relies on it.
  std::vector<std::string> shortnames;  // UTF-8, to take out
  std::vector<int32_t> skills;          // the first catalogue skill of each
  std::vector<std::string> namingNone;
};

// Walks the list first, then the plan's names. With no names in the plan the first loop fills the
// result; with names it only collects the tokens seen, and the second loop fills the result in the
// plan's order.
EntrySkills skillsToTakeOut(const PlayInputs& inputs, size_t entry, const AblationPlan& plan,
                            ShiftJisDecoder& decoder) {
  EntrySkills out;
  // entry counts from 1 and must lie within the roster, as nothing here tests it.
  const RosterEntry& listed = inputs.roster[entry - 1];
  std::vector<std::string> seen;
  for (const std::string& token : listTokens(listed)) {
    if (std::find(seen.begin(), seen.end(), token) != seen.end()) continue;
    // Remembered before the catalogue lookup, so a repeated token that names no skill is also
    // reported once.
    seen.push_back(token);
    const std::vector<int32_t> skills = skillsOfShortname(*inputs.catalogue, token);
    if (skills.empty()) {
      out.namingNone.push_back(decoder.decode(token));
      continue;
    }
    if (!plan.skills.empty()) continue;
    out.shortnames.push_back(decoder.decode(token));
    out.skills.push_back(skills[0]);
  }
  for (const std::string& shortname : plan.skills) {
    // The list's tokens are Shift-JIS, so the plan's UTF-8 name is converted before it is compared
    // with them.
    const std::string token = shiftJisText(shortname);
    const std::vector<int32_t> skills = skillsOfShortname(*inputs.catalogue, token);
    if (skills.empty()) {
      throw VariantError("no skill of the catalogue has the shortname " + shortname);
    }
    if (std::find(seen.begin(), seen.end(), token) == seen.end()) {
      throw VariantError(shortname + " is not in entry " + std::to_string(entry) + "'s list (" +
                         decoder.decode(listed.shortnames) + ")");
    }
    // Compared by skill, not by text, so a name given twice in the plan is played once.
    if (std::find(out.skills.begin(), out.skills.end(), skills[0]) != out.skills.end()) continue;
    out.shortnames.push_back(shortname);
    out.skills.push_back(skills[0]);
  }
  return out;
}

std::vector<size_t> entriesOf(const PlayInputs& inputs, const AblationPlan& plan) {
  if (!plan.entries.empty()) return plan.entries;
  std::vector<size_t> every;
  for (size_t i = 1; i <= inputs.roster.size(); ++i) every.push_back(i);
  return every;
}

}  // namespace

void checkAblationEntries(const PlayInputs& inputs, const AblationPlan& plan) {
  const std::vector<size_t> entries = entriesOf(inputs, plan);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] < 1 || entries[i] > inputs.roster.size()) {
      throw VariantError("entry " + std::to_string(entries[i]) + " is not in the roster (" +
                         std::to_string(inputs.roster.size()) + " entries)");
    }
    // Searches only the entries before place i, so a repeat is reported at its second place.
    if (std::find(entries.begin(), entries.begin() + static_cast<long>(i), entries[i]) !=
        entries.begin() + static_cast<long>(i)) {
      throw VariantError("entry " + std::to_string(entries[i]) + " is chosen twice");
    }
  }
  // Tested against the whole roster even when the plan picks one entry, because that entry still
  // meets the rest.
  if (inputs.roster.size() > kMaxTournamentEntries) {
    throw VariantError("the roster has " + std::to_string(inputs.roster.size()) +
                       " entries: an entry is ablated against every other, at most " +
                       std::to_string(kMaxTournamentEntries) + " in all");
  }
}

void checkAblationSkills(const PlayInputs& inputs, const AblationPlan& plan) {
  ShiftJisDecoder decoder;
  // The result is dropped: the call is made for what it throws.
  for (const size_t entry : entriesOf(inputs, plan)) skillsToTakeOut(inputs, entry, plan, decoder);
}

AblationRun ablate(const PlayInputs& inputs, const AblationPlan& plan,
                   const TournamentProgress& progress) {
  // Must come first: skillsToTakeOut indexes the roster with these entries unchecked.
  checkAblationEntries(inputs, plan);
  // An empty plan stands for the whole roster: these are the opponents, whichever entries the plan
  // ablates.
  const std::vector<size_t> everyEntry = entriesOf(inputs, AblationPlan{});
  const std::vector<size_t> entries = entriesOf(inputs, plan);
  ShiftJisDecoder decoder;

  // Every entry's skills first, so that a skill not in a list is refused
  // before any match is played, and the progress knows the whole.
  std::vector<EntrySkills> chosen;
  uint64_t total = 0;
  for (const size_t entry : entries) {
    chosen.push_back(skillsToTakeOut(inputs, entry, plan, decoder));
    // One run for the base and one per skill: 4 pairs at 100 matches with 2 skills make 4 * 100 *
    // 3 = 1200 matches.
    total += pairsWith(entry, everyEntry).size() * plan.matches * (1 + chosen.back().skills.size());
  }

  AblationRun run;
  run.seed = plan.seed;
  run.matches = plan.matches;
  run.catalogueSha256 = inputs.catalogueSha256;
  run.rosterSha256 = inputs.rosterSha256;
  uint64_t before = 0;
  for (size_t e = 0; e < entries.size(); ++e) {
    const size_t entry = entries[e];
    const EntrySkills& skills = chosen[e];
    std::vector<AppliedVariant> variants;
    for (const std::string& shortname : skills.shortnames) {
      // Each variant starts from the unchanged inputs, so it lacks one skill and removals do not
      // add up.
      variants.push_back(applyVariant(inputs, {"", nullptr, {SkillRemoval{entry, shortname}}}));
    }
    VariantPlan variantPlan;
    variantPlan.seed = plan.seed;
    variantPlan.matches = plan.matches;
    variantPlan.pairs = pairsWith(entry, everyEntry);
    variantPlan.jobs = plan.jobs;
    variantPlan.chunkMatches = plan.chunkMatches;
    // playVariants counts from the start of its own run, so the matches of earlier entries are
    // added: after a first entry of 1200 matches, the second one's match 50 is reported as 1250.
    const uint64_t offset = before;
    VariantsRun played = playVariants(inputs, variants, variantPlan,
                                      progress ? TournamentProgress([&](uint64_t done, uint64_t) {
                                        progress(offset + done, total);
                                      })
                                               : TournamentProgress());
    // Must use the same product as the total above, or the progress would not end at the total.
    before += variantPlan.pairs.size() * plan.matches * (1 + variants.size());

    Ablation ablation;
    ablation.entry = entry;
    ablation.name = decoder.decode(inputs.roster[entry - 1].name);
    ablation.base = std::move(played.base);
    ablation.tokensNamingNoSkill = skills.namingNone;
    for (size_t k = 0; k < variants.size(); ++k) {
      SkillAblation skill;
      // The catalogue index counts from 0 and the reported skill from 1; skillWorths matches this
      // number against the base's entrySkills.
      skill.skill = static_cast<uint64_t>(skills.skills[k]) + 1;
      skill.shortname = skills.shortnames[k];
      skill.name = decoder.decode(inputs.catalogue->SkillTable[skills.skills[k]].name);
      skill.without = std::move(played.variants[k]);
      ablation.skills.push_back(std::move(skill));
    }
    run.ablations.push_back(std::move(ablation));
  }
  return run;
}

namespace {

const EntryTotals* entryIn(const Tournament& t, uint64_t entry) {
  for (const EntryTotals& e : t.entries) {
    if (e.entry == entry) return &e;
  }
  return nullptr;
}

}  // namespace

// An entry absent from the base gives a default interval, not an error.
RateInterval baseRateOf(const Ablation& ablation) {
  const EntryTotals* e = entryIn(ablation.base, ablation.entry);
  return e != nullptr ? wilsonInterval(e->wins, e->matches) : RateInterval{};
}

// The results point into ablation.skills, so the ablation must outlive them.
std::vector<SkillWorth> skillWorths(const Ablation& ablation) {
  const EntryTotals* base = entryIn(ablation.base, ablation.entry);
  std::vector<SkillWorth> worths;
  for (const SkillAblation& skill : ablation.skills) {
    SkillWorth w;
    w.ablation = &skill;
    const EntryTotals* without = entryIn(skill.without.tournament, ablation.entry);
    for (const PairedEntryCounts& counts : skill.without.pairedEntries) {
      // Without the entry's totals on both sides there is nothing to compare, and w.without keeps
      // its defaults.
      if (counts.entry != ablation.entry || base == nullptr || without == nullptr) continue;
      w.without = pairedDifference(counts.matches, base->wins, without->wins, counts.baseOnlyWins,
                                   counts.variantOnlyWins);
    }
    // 0 - x, not -x: no change is 0, never -0.
    w.worth = 0.0 - w.without.difference;
    // Changing the sign swaps the bounds: a difference of -0.05 within -0.08 .. -0.02 becomes a
    // worth of 0.05 within 0.02 .. 0.08.
    w.low = 0.0 - w.without.high;
    w.high = 0.0 - w.without.low;
    for (const EntrySkillTotals& held : ablation.base.entrySkills) {
      if (held.entry == ablation.entry && held.skill == skill.skill) w.uses = held.uses;
    }
    const uint64_t matches = base != nullptr ? base->matches : 0;
    w.usesPerMatch = matches > 0 ? static_cast<double>(w.uses) / static_cast<double>(matches) : 0;
    // Also true when the base holds no record of the skill for this entry, since uses then stays
    // 0.
    w.neverUsed = w.uses == 0;
    worths.push_back(w);
  }
  std::stable_sort(worths.begin(), worths.end(),
                   [](const SkillWorth& a, const SkillWorth& b) { return a.worth > b.worth; });
  return worths;
}
