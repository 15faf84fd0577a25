#pragma once

#include <string>

#include "companion/variants/ablation.h"
#include "companion/variants/comparison.h"

// The JSON of ablate and compare. Each holds, for the base and for every
// variant, a tournament object as `battle-lab tournament` writes one (its
// entries', pairs', skills' and holders' totals, the same members), and
// the paired counts of each variant against the base, so that every figure
// can be recomputed. "kind" says which file it is ("ablate" or "compare");
// a tournament's file has none.

inline constexpr const char* kKindKey = "kind";
inline constexpr const char* kAblateKind = "ablate";
inline constexpr const char* kCompareKind = "compare";

inline constexpr const char* kAblationsKey = "ablations";
inline constexpr const char* kEntryKey = "entry";
inline constexpr const char* kNameKey = "name";
inline constexpr const char* kNoSkillTokensKey = "tokens_naming_no_skill";
inline constexpr const char* kBaseKey = "base";
inline constexpr const char* kAblatedSkillsKey = "skills";
inline constexpr const char* kSkillKey = "skill";
inline constexpr const char* kShortnameKey = "shortname";
inline constexpr const char* kWithoutKey = "without";
inline constexpr const char* kPairedEntriesKey = "paired_entries";
inline constexpr const char* kPairedPairsKey = "paired_pairs";
inline constexpr const char* kBaseFolderKey = "base_folder";
inline constexpr const char* kNewFolderKey = "new_folder";
inline constexpr const char* kOnlyInBaseKey = "only_in_base";
inline constexpr const char* kOnlyInNewKey = "only_in_new";
inline constexpr const char* kNewKey = "new";

// Each record of an array on a line of its own, as the tournament's; equal
// runs give equal bytes.
std::string ablationJson(const AblationRun& run);
std::string comparisonJson(const ComparisonRun& run);
