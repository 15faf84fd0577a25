#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "companion/tournament/tournament.h"
#include "companion/tournament/tournament_play.h"
#include "companion/variants/paired_difference.h"
#include "companion/variants/variant.h"
#include "companion/variants/variant_play.h"

// What each skill of an entry's list is worth to it: the entry plays every
// other entry, both sides, with its whole list and again without each
// skill in turn, on the same seeds, and the paired difference of its win
// rates says what the skill adds. Unlike the win rate when used, which is
// the owner's own rate for a skill used in every match, this compares the
// same matches with the skill and without it.

// One skill taken out: the entry's figures without it.
struct SkillAblation {
  uint64_t skill = 0;     // from 1, in catalogue order
  std::string shortname;  // UTF-8
  std::string name;
  VariantFigures without;

  bool operator==(const SkillAblation&) const = default;
};

// One entry's ablation: its pairs with its whole list (the base) and
// without each skill, in the order of its list (each skill once).
struct Ablation {
  uint64_t entry = 0;
  std::string name;  // UTF-8
  Tournament base;
  std::vector<SkillAblation> skills;
  // Tokens of the list that name no skill of the catalogue (UTF-8, one
  // each): nothing to take out, so not played.
  std::vector<std::string> tokensNamingNoSkill;

  bool operator==(const Ablation&) const = default;
};

struct AblationRun {
  uint64_t seed = 0;
  uint64_t matches = 0;
  std::string catalogueSha256;
  std::string rosterSha256;
  std::vector<Ablation> ablations;  // by entry

  bool operator==(const AblationRun&) const = default;
};

struct AblationPlan {
  std::vector<size_t> entries;      // from 1; empty: every entry of the roster
  std::vector<std::string> skills;  // UTF-8 shortnames; empty: every skill of each list
  uint32_t seed = 0;
  uint64_t matches = kDefaultMatchesPerPair;
  unsigned jobs = 1;
  uint64_t chunkMatches = kDefaultChunkMatches;
};

// What ablate refuses before it plays, so that a command can say which of
// its options is at fault: an entry beyond the roster or chosen twice, or a
// roster of more than kMaxTournamentEntries entries; a shortname no skill
// has, or a skill not in the list of an entry of the plan. Throw
// VariantError.
void checkAblationEntries(const PlayInputs& inputs, const AblationPlan& plan);
void checkAblationSkills(const PlayInputs& inputs, const AblationPlan& plan);

// Ablates each entry of the plan against every other entry of the roster.
// Throws what the checks above throw, and what playVariants throws;
// progress counts every match of every entry's run.
AblationRun ablate(const PlayInputs& inputs, const AblationPlan& plan,
                   const TournamentProgress& progress = {});

// A skill's worth to the entry: its win rate with the skill less without
// it, over the same matches, with the paired 95 % interval; and how it used
// the skill with its whole list.
struct SkillWorth {
  const SkillAblation* ablation = nullptr;
  PairedDifference without;  // the win rate without the skill against the base
  double worth = 0;          // -without.difference
  double low = 0;
  double high = 0;
  uint64_t uses = 0;  // in the base, by the entry
  double usesPerMatch = 0;
  bool neverUsed = false;
};

// The entry's win rate with its whole list, with its Wilson interval.
RateInterval baseRateOf(const Ablation& ablation);

// Each skill's worth, the highest first (ties in list order).
std::vector<SkillWorth> skillWorths(const Ablation& ablation);
