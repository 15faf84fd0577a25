#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/match_result.h"
#include "catalogue/catalogue.h"
#include "combatants/roster.h"
#include "companion/tournament/tournament.h"

// How one played match adds to the figures of a tournament: its pair's
// totals and examples, the catalogue skills' totals and those of the skills
// each side's entry holds. The tournament and the variants played on its
// matches record a match alike.

enum class Outcome { FirstWins, SecondWins, DoubleKnockout, Undecided };

// A side wins when the other is defeated and it is not; both defeated is a
// double knock-out; neither (turn 50 over, or a bound stopped the match) is
// undecided.
Outcome outcomeOf(const MatchResult& result);

// The skills each of some roster entries can hold: every catalogue skill a
// token of its list gives a slot for, as the match sets the entry up, and
// every skill a getskill of those acquires, and so on. These are the
// entrySkills records of a tournament of those entries.
class HeldSkills {
 public:
  // entries from 1, ascending.
  HeldSkills(const Catalogue& catalogue, const Roster& roster, const std::vector<size_t>& entries);

  // The records, by entry and then skill, their totals zero.
  const std::vector<EntrySkillTotals>& records() const { return records_; }

  // The place in records() of each catalogue skill held by entry, -1 for
  // one it does not hold; null for an entry that is not one of them.
  const int32_t* placesOf(size_t entry) const;

 private:
  std::vector<size_t> entries_;
  size_t skillCount_ = 0;
  std::vector<int32_t> places_;  // by the place of the entry, then skill
  std::vector<EntrySkillTotals> records_;
};

// Where one match is added: its pair, the skills' totals (one per catalogue
// skill) and the holders' (HeldSkills::records), with the places of the two
// sides' skills in them.
struct MatchTotals {
  PairTotals& pair;
  std::vector<SkillTotals>& skills;
  std::vector<EntrySkillTotals>& entrySkills;
  const int32_t* firstPlaces;
  const int32_t* secondPlaces;
};

// Adds match m of the pair, played with seed, to into; the match becomes
// the pair's example of its kinds when no match of lower m is.
void recordMatch(const MatchResult& result, uint64_t m, uint32_t seed, const MatchTotals& into);

// An entry's totals over the pairs that name it, seen from its side.
EntryTotals entryFromPairs(uint64_t entry, const std::vector<PairTotals>& pairs);
