/*
 * Turns finished matches into running totals for pairs, skills and the skills of single entries.
 * HeldSkills first works out which skills an entry can hold, makes a record for each and keeps a
 * table of where those records stand. recordMatch then adds one match at a time, using such rows
 * of places to find an entry's record for a skill. entryFromPairs sums up one entry from the pairs
 * it took part in.
 */
#include "companion/tournament/match_record.h"

#include <algorithm>
#include <cstring>

#include "catalogue/text.h"
#include "combatants/combatant.h"
#include "combatants/skill_list.h"

namespace {

// The catalogue skills entry can hold, ascending: those its list gives
// slots for when the match sets it up, then whatever their getskill
// acquires (the first skill of that whole shortname, as acquisition finds
// it), until nothing new is found.
std::vector<int32_t> skillsHeldBy(const Catalogue& catalogue, const RosterEntry& entry) {
  Combatant combatant;
  initCombatant(catalogue, combatant, entry.hp, entry.moves, 0, entry.name, entry.shortnames);
  const size_t count = static_cast<size_t>(std::max(catalogue.skillCount, 0));
  std::vector<bool> held(count, false);
  std::vector<int32_t> unexplored;
  // Queues a skill the first time it is met. Since a held skill is not queued again, the loop
  // below ends even when two skills acquire each other.
  const auto hold = [&](int32_t skill) {
    if (skill < 0 || static_cast<size_t>(skill) >= count || held[skill]) return;
    held[skill] = true;
    unexplored.push_back(skill);
  };
  for (const SkillSlot& slot : combatant.slots) hold(slot.skill);
  while (!unexplored.empty()) {
    const char* getskill = catalogue.SkillTable[unexplored.back()].getskill;
    unexplored.pop_back();
    const size_t length = std::strlen(getskill);
    // Names are read two bytes at a time, so a getskill of four bytes is looked up at 0 and 2. The
    // break keeps the first skill when several share a shortname.
    for (size_t p = 0; p < length; p += 2) {
      const TwoByteToken token = twoByteTokenAt(getskill, p);
      for (size_t k = 0; k < count; ++k) {
        if (std::strcmp(catalogue.SkillTable[k].shortname, token.bytes) == 0) {
          hold(static_cast<int32_t>(k));
          break;
        }
      }
    }
  }
  std::vector<int32_t> skills;
  for (size_t k = 0; k < count; ++k) {
    if (held[k]) skills.push_back(static_cast<int32_t>(k));
  }
  return skills;
}

}  // namespace

// Both sides down has to be tested first, or a double knockout would count as a win.
Outcome outcomeOf(const MatchResult& result) {
  const bool firstDown = result.sides[0].defeated;
  const bool secondDown = result.sides[1].defeated;
  if (firstDown && secondDown) return Outcome::DoubleKnockout;
  if (secondDown) return Outcome::FirstWins;
  if (firstDown) return Outcome::SecondWins;
  return Outcome::Undecided;
}

// Entries are roster numbers from 1 and must be ascending, because placesOf finds them by binary
// search.
HeldSkills::HeldSkills(const Catalogue& catalogue, const Roster& roster,
                       const std::vector<size_t>& entries)
    : entries_(entries), skillCount_(static_cast<size_t>(std::max(catalogue.skillCount, 0))) {
  // One row per entry, one column per skill, -1 where the entry cannot hold it. With 100 skills,
  // skill index 5 of the third entry is at 2 * 100 + 5 = 205.
  places_.assign(entries_.size() * skillCount_, -1);
  for (size_t e = 0; e < entries_.size(); ++e) {
    for (const int32_t skill : skillsHeldBy(catalogue, roster[entries_[e] - 1])) {
      // Taken before the push_back, so the size is the index the new record will get.
      places_[e * skillCount_ + static_cast<size_t>(skill)] = static_cast<int32_t>(records_.size());
      EntrySkillTotals record;
      record.entry = entries_[e];
      // Records number skills from 1, while the table is indexed from 0.
      record.skill = static_cast<uint64_t>(skill) + 1;
      records_.push_back(record);
    }
  }
}

// The row is indexed by skill from 0 and belongs to this object; an entry not in the list gives
// null.
const int32_t* HeldSkills::placesOf(size_t entry) const {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), entry);
  if (at == entries_.end() || *at != entry) return nullptr;
  return places_.data() + static_cast<size_t>(at - entries_.begin()) * skillCount_;
}

void recordMatch(const MatchResult& result, uint64_t m, uint32_t seed, const MatchTotals& into) {
  PairTotals& pair = into.pair;
  const Outcome outcome = outcomeOf(result);
  ++pair.matches;
  ExampleKind kind = ExampleKind::Undecided;
  switch (outcome) {
    case Outcome::FirstWins:
      ++pair.firstWins;
      kind = ExampleKind::FirstWins;
      break;
    case Outcome::SecondWins:
      ++pair.secondWins;
      kind = ExampleKind::SecondWins;
      break;
    case Outcome::DoubleKnockout:
      ++pair.doubleKnockouts;
      kind = ExampleKind::DoubleKnockout;
      break;
    case Outcome::Undecided: {
      ++pair.undecided;
      const int32_t first = result.sides[0].hp;
      const int32_t second = result.sides[1].hp;
      // Hit points split the undecided matches: 30 against 12 counts as firstAhead, 12 against 12
      // as even.
      ++(first > second ? pair.firstAhead : first < second ? pair.secondAhead : pair.even);
      break;
    }
  }
  // A negative turn becomes 0 here, as the cast alone would make it a huge count.
  const uint64_t turns = static_cast<uint64_t>(std::max(result.lastTurn, 0));
  pair.turnsTotal += turns;
  pair.firstHpTotal += result.sides[0].hp;
  pair.secondHpTotal += result.sides[1].hp;
  const bool bounded = !result.boundedTurns.empty() || result.stoppedByLineBound;
  if (bounded) ++pair.boundedMatches;
  PairExamples examples;
  examples[static_cast<size_t>(kind)] = ExampleMatch{m, seed, turns};
  // A bounded match is an example twice, under its outcome and under Bounded.
  if (bounded) examples[static_cast<size_t>(ExampleKind::Bounded)] = ExampleMatch{m, seed, turns};
  keepFirstExamples(pair.examples, examples);

  for (int side = 0; side < 2; ++side) {
    const bool won = outcome == (side == 0 ? Outcome::FirstWins : Outcome::SecondWins);
    const int32_t* places = side == 0 ? into.firstPlaces : into.secondPlaces;
    const std::vector<SkillFigures>& figures = result.sides[side].skills;
    for (size_t k = 0; k < figures.size() && k < into.skills.size(); ++k) {
      const SkillFigures& used = figures[k];
      if (used.uses == 0 && used.damage == 0 && used.cure == 0) continue;
      SkillTotals& counts = into.skills[k];
      counts.uses += static_cast<uint64_t>(used.uses);
      counts.damage += used.damage;
      counts.cure += used.cure;
      // Counted once per side and match, whatever the number of uses: three uses add 3 to uses but
      // 1 to matchesUsed. Damage or cure without a use leaves both counts alone.
      if (used.uses > 0) {
        ++counts.matchesUsed;
        if (won) ++counts.winsWhenUsed;
      }
      // Only a held skill is ever used; a place of -1 would be a skill the
      // side could not have had.
      if (places == nullptr || places[k] < 0) continue;
      EntrySkillTotals& held = into.entrySkills[static_cast<size_t>(places[k])];
      held.uses += static_cast<uint64_t>(used.uses);
      held.damage += used.damage;
      held.cure += used.cure;
      if (used.uses > 0) {
        ++held.matchesUsed;
        if (won) ++held.winsWhenUsed;
      }
    }
  }
}

// Reads each pair from the entry's own side: a pair with 7 firstWins and 3 secondWins gives its
// second entry 3 wins and 7 losses. A pair of the entry with itself is counted once, as first.
EntryTotals entryFromPairs(uint64_t entry, const std::vector<PairTotals>& pairs) {
  EntryTotals totals;
  totals.entry = entry;
  for (const PairTotals& pair : pairs) {
    const bool first = pair.first == entry;
    if (!first && pair.second != entry) continue;
    totals.matches += pair.matches;
    totals.wins += first ? pair.firstWins : pair.secondWins;
    totals.losses += first ? pair.secondWins : pair.firstWins;
    totals.doubleKnockouts += pair.doubleKnockouts;
    totals.undecided += pair.undecided;
    totals.aheadOnPoints += first ? pair.firstAhead : pair.secondAhead;
  }
  return totals;
}
