/*
 * Checks that the figures of a tournament can belong together and reports the first place where
 * they contradict each other. The steps run in a fixed order: sizes and shard, entries, pairs,
 * entries against their pairs, skills, then skills against their holders. Earlier steps fill what
 * later ones read: the shard, the place of each entry, and the matches and wins over all pairs. A
 * step that fails records its finding and ends the run, so a later step can rely on what the
 * earlier ones accepted.
 */
#include "companion/tournament/tournament_consistency.h"

#include <initializer_list>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/limits.h"
#include "companion/tournament/shard.h"
#include "companion/text/text_excerpt.h"
#include "companion/tournament/tournament_play.h"

namespace {

using Wide = unsigned __int128;

// Seeds are taken modulo 2^32.
constexpr uint64_t kSeedMask = 0xffffffffu;

// A side's uses of one skill in one match are counted in 32 bits, clamped.
constexpr uint64_t kMaxUsesPerSideMatch = std::numeric_limits<int32_t>::max();

// Gives a record's place counted from 0, as in "pairs[3]", while entries and skills themselves are
// numbered from 1.
std::string place(const char* array, size_t i) {
  return std::string(array) + "[" + std::to_string(i) + "]";
}

// std::to_string takes no 128-bit value, so the digits are split off from the lowest and put in
// front: 120 gives "0", "20", "120". The loop runs once even for 0, which gives "0" and not an
// empty text.
std::string number(Wide value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

// Sums in 128 bits, so that huge counts cannot wrap round to the total.
Wide sum(std::initializer_list<uint64_t> counts) {
  Wide total = 0;
  for (const uint64_t count : counts) total += count;
  return total;
}

// What one entry's totals are made of: every pair it plays, either side.
struct EntrySums {
  // In 128 bits, so that a sum over many pairs is compared with the entry's 64-bit total at its
  // full value.
  Wide matches = 0, wins = 0, losses = 0, doubleKnockouts = 0, undecided = 0, aheadOnPoints = 0;
};

// One Checker serves one run: the map and the running totals fill up as it goes, and a second run
// would find each entry twice. It refers to the tournament without copying it, so the tournament
// must outlive it.
class Checker {
 public:
  Checker(const Tournament& t, PairCoverage coverage) : t_(t), coverage_(coverage) {}

  std::optional<TournamentContradiction> run() {
    // The chain stops at the first step that returns false, and by then fail has set found_.
    if (!top() || !entries() || !pairs() || !entrySums() || !skills() || !entrySkills()) {
      return found_;
    }
    return std::nullopt;
  }

 private:
  // Returns false so that a step can record its finding and end in one statement.
  bool fail(std::string where, std::string what) {
    found_ = TournamentContradiction{std::move(where), std::move(what)};
    return false;
  }

  // The sizes first, so that nothing after them works on more than a
  // tournament holds.
  bool top() {
    if (t_.matches < 1 || t_.matches > kMaxMatchesPerPair) {
      return fail(kMatchesKey, "is not from 1 to " + std::to_string(kMaxMatchesPerPair));
    }
    if (t_.shard) {
      const std::optional<Shard> shard = parseShard(*t_.shard);
      if (!shard) {
        return fail(kShardKey,
                    "\"" + textExcerpt(*t_.shard) +
                        "\" is not K/N with 1 <= K <= N <= " + std::to_string(kMaxShards));
      }
      // Without a shard text the default 1/1 stays, which plays every match, so the later steps
      // need no separate case for a whole tournament.
      shard_ = *shard;
    }
    const size_t n = t_.entries.size();
    // Bounding n here also bounds n * (n - 1) below and the n * n cells that pairs() allocates.
    if (n < 2 || n > kMaxTournamentEntries) {
      return fail(kEntriesKey, "holds " + std::to_string(n) + " entries: a tournament has 2 to " +
                                   std::to_string(kMaxTournamentEntries));
    }
    // Three entries make at most 6 ordered pairs. Too few pairs are left to pairs(), where the
    // coverage decides whether that is allowed.
    if (t_.pairs.size() > n * (n - 1)) {
      return fail(kPairsKey, "holds " + std::to_string(t_.pairs.size()) +
                                 " pairs: " + std::to_string(n) + " entries make " +
                                 std::to_string(n * (n - 1)) + " ordered pairs");
    }
    if (t_.skills.size() > static_cast<size_t>(kMaxSkills)) {
      return fail(kSkillsKey, "holds " + std::to_string(t_.skills.size()) +
                                  " skills: a catalogue has at most " + std::to_string(kMaxSkills));
    }
    return true;
  }

  bool entries() {
    for (size_t i = 0; i < t_.entries.size(); ++i) {
      const EntryTotals& e = t_.entries[i];
      const std::string where = place(kEntriesKey, i);
      if (e.entry < 1) return fail(where, "entry 0: entries are counted from 1");
      // emplace leaves the map as it was and reports false when the number is there already. The
      // numbers may have gaps or come in any order, since later steps go through the place stored
      // here.
      if (!position_.emplace(e.entry, i).second) {
        return fail(where, "entry " + std::to_string(e.entry) + " appears twice");
      }
      // Once this sum holds, none of the four counts can exceed matches.
      if (sum({e.wins, e.losses, e.doubleKnockouts, e.undecided}) != e.matches) {
        return fail(where, "wins, losses, double_knockouts and undecided do not add up to matches");
      }
      if (e.aheadOnPoints > e.undecided) return fail(where, "ahead_on_points exceeds undecided");
    }
    return true;
  }

  bool pairs() {
    const size_t n = t_.entries.size();
    // Shard 2/3 of 10 matches plays 1, 4 and 7, so each pair must count 3. With more shards than
    // matches the share can be 0.
    const uint64_t share = matchesOfShard(shard_, t_.matches);
    // One cell per ordered pair, the first side's place as row and the second's as column: with 3
    // entries, places 2 and 0 give cell 6, while 0 and 2 give cell 2.
    std::vector<bool> seen(n * n, false);
    for (size_t i = 0; i < t_.pairs.size(); ++i) {
      const PairTotals& p = t_.pairs[i];
      const std::string where = place(kPairsKey, i);
      if (p.first == p.second) return fail(where, "first and second are the same entry");
      const auto first = position_.find(p.first);
      const auto second = position_.find(p.second);
      if (first == position_.end() || second == position_.end()) {
        return fail(where, "names an entry that is not in entries");
      }
      const size_t cell = first->second * n + second->second;
      if (seen[cell]) return fail(where, "the pair appears twice");
      seen[cell] = true;
      if (!pair(p, where, share)) return false;
      // Added after the pair is accepted; skills() takes its upper limits from these two sums.
      total_ += p.matches;
      wins_ += sum({p.firstWins, p.secondWins});
    }
    // Repeated and unknown pairs are refused above, so a count below n * (n - 1) means that a pair
    // is missing.
    if (t_.pairs.size() < n * (n - 1) && coverage_ == PairCoverage::Every) {
      for (size_t cell = 0; cell < n * n; ++cell) {
        // Cells on the diagonal would be an entry against itself and stay unset. With 3 entries,
        // cell 7 is row 2, column 1.
        if (cell / n == cell % n || seen[cell]) continue;
        return fail(kPairsKey, "the pair " + std::to_string(t_.entries[cell / n].entry) + "," +
                                   std::to_string(t_.entries[cell % n].entry) + " is missing");
      }
    }
    return true;
  }

  bool pair(const PairTotals& p, const std::string& where, uint64_t share) {
    if (sum({p.firstWins, p.secondWins, p.doubleKnockouts, p.undecided}) != p.matches) {
      return fail(where,
                  "first_wins, second_wins, double_knockouts and undecided do not add up to "
                  "matches");
    }
    if (sum({p.firstAhead, p.secondAhead, p.even}) != p.undecided) {
      return fail(where, "first_ahead, second_ahead and even do not add up to undecided");
    }
    // Each pair must have exactly the share, so a pair played in part is refused even when its own
    // counts add up.
    if (p.matches != share) {
      const std::string plays =
          t_.shard ? "shard " + shardText(shard_) + " plays " + std::to_string(share) + " of " +
                         std::to_string(t_.matches) + " matches per pair"
                   : "the tournament plays " + std::to_string(share) + " per pair";
      return fail(where, "matches is " + std::to_string(p.matches) + ", but " + plays);
    }
    if (p.boundedMatches > p.matches) return fail(where, "bounded_matches exceeds matches");
    if (!examples(p, where)) return false;
    // Every match plays turn 1; one that ends undecided without a bound
    // stopping it has played all of them.
    const Wide fullLength = p.undecided > p.boundedMatches ? p.undecided - p.boundedMatches : 0;
    // A bounded match may also be a decided one, so undecided less bounded is the fewest that ran
    // full length. With 10 matches, 4 undecided and 1 bounded, 3 did, and the total must be at
    // least 10 + 3 * (kTurns - 1).
    if (p.turnsTotal < p.matches + fullLength * (kTurns - 1)) {
      return fail(where, "turns_total is less than its matches played: one turn each at least, " +
                             std::to_string(kTurns) + " each undecided match no bound stopped");
    }
    // Widened before the multiplication, so that the product is formed in 128 bits.
    if (p.turnsTotal > Wide{p.matches} * kTurns) {
      return fail(where, "turns_total exceeds " + std::to_string(kTurns) + " turns a match");
    }
    // The cast to a signed type comes first, because an unsigned count times a negative number
    // would not give a negative limit. Ten matches allow -21474836480 to 21474836470.
    const __int128 lowest = static_cast<__int128>(p.matches) * std::numeric_limits<int32_t>::min();
    const __int128 highest = static_cast<__int128>(p.matches) * std::numeric_limits<int32_t>::max();
    for (const auto& [key, hp] : {std::pair{"first_hp_total", p.firstHpTotal},
                                  std::pair{"second_hp_total", p.secondHpTotal}}) {
      if (hp < lowest || hp > highest) {
        return fail(where, std::string(key) + " is beyond 32-bit hit points in each match");
      }
    }
    return true;
  }

  // A pair has an example of each kind it counts at least one match of, and
  // none of a kind it counts none of; each is one of the matches it played.
  bool examples(const PairTotals& p, const std::string& where) {
    // Must stand in the order of ExampleKind, since k also picks the example and its key.
    const uint64_t counts[kExampleKinds] = {p.firstWins, p.secondWins, p.doubleKnockouts,
                                            p.undecided, p.boundedMatches};
    for (size_t k = 0; k < kExampleKinds; ++k) {
      const std::string at = where + "." + kExamplesKey + "." + kExampleKeys[k];
      const std::optional<ExampleMatch>& example = p.examples[k];
      if (!example) {
        if (counts[k] > 0) return fail(at, "is missing, though the pair counts such matches");
        continue;
      }
      if (counts[k] == 0) return fail(at, "is there, though the pair counts no such match");
      // The index is that of the whole tournament, not a count within the shard: shard 2/3 of 10
      // matches accepts 4 and refuses 5, as 5 mod 3 is 2.
      if (example->match >= t_.matches || !playsMatch(shard_, example->match)) {
        return fail(at, "match " + std::to_string(example->match) + " is not one of the " +
                            (t_.shard ? "shard's" : "tournament's") + " matches");
      }
      // Seed 4294967290 and match 10 give 4294967300, which the mask brings down to 4.
      if (example->seed != ((t_.seed + example->match) & kSeedMask)) {
        return fail(at, "seed " + std::to_string(example->seed) + " is not the seed of match " +
                            std::to_string(example->match) + " (seed + match, modulo 2^32)");
      }
      if (example->turns < 1 || example->turns > static_cast<uint64_t>(kTurns)) {
        return fail(at, "turns is not from 1 to " + std::to_string(kTurns));
      }
    }
    return true;
  }

  // An entry plays in each pair that names it, as the first side or the
  // second; its totals are the sums of those pairs', seen from its side.
  bool entrySums() {
    std::vector<EntrySums> sums(t_.entries.size());
    for (const PairTotals& p : t_.pairs) {
      // pairs() has refused unknown entries, so at() finds both, and equal ones, so the two
      // references are different records.
      EntrySums& first = sums[position_.at(p.first)];
      EntrySums& second = sums[position_.at(p.second)];
      for (EntrySums* side : {&first, &second}) {
        side->matches += p.matches;
        side->doubleKnockouts += p.doubleKnockouts;
        side->undecided += p.undecided;
      }
      // The second side sees the pair mirrored: 7 first wins and 2 second wins are 7 wins and 2
      // losses for one, 2 wins and 7 losses for the other.
      first.wins += p.firstWins;
      first.losses += p.secondWins;
      first.aheadOnPoints += p.firstAhead;
      second.wins += p.secondWins;
      second.losses += p.firstWins;
      second.aheadOnPoints += p.secondAhead;
    }
    for (size_t i = 0; i < t_.entries.size(); ++i) {
      const EntryTotals& e = t_.entries[i];
      const EntrySums& s = sums[i];
      // An entry that no pair names has sums of zero, so its totals must be zero too.
      const std::pair<const char*, bool> totals[] = {
          {"matches", e.matches == s.matches},
          {"wins", e.wins == s.wins},
          {"losses", e.losses == s.losses},
          {"double_knockouts", e.doubleKnockouts == s.doubleKnockouts},
          {"undecided", e.undecided == s.undecided},
          {"ahead_on_points", e.aheadOnPoints == s.aheadOnPoints},
      };
      for (const auto& [key, same] : totals) {
        if (!same) {
          return fail(place(kEntriesKey, i),
                      std::string(key) + " are not the sum of its pairs' " + key);
        }
      }
    }
    return true;
  }

  bool skills() {
    for (size_t i = 0; i < t_.skills.size(); ++i) {
      const SkillTotals& s = t_.skills[i];
      const std::string where = place(kSkillsKey, i);
      // This fixes skill k at place k - 1, which entrySkills() uses to find a skill's sums.
      if (s.skill != i + 1) {
        return fail(where, "skill " + std::to_string(s.skill) + " where skill " +
                               std::to_string(i + 1) + " belongs (skills come in catalogue order)");
      }
      if (s.winsWhenUsed > s.matchesUsed) return fail(where, "wins_when_used exceeds matches_used");
      // With the check before it, this orders wins, matches used and uses, so a skill with no uses
      // must have zero in all three.
      if (s.matchesUsed > s.uses) return fail(where, "matches_used exceeds uses");
      if (s.uses > Wide{s.matchesUsed} * kMaxUsesPerSideMatch) {
        return fail(where, "uses exceeds " + std::to_string(kMaxUsesPerSideMatch) +
                               " in each of its matches_used");
      }
      // Both sides of a match may use the same skill, so 5 matches allow 10 side-matches, whereas
      // a match has at most one winner, which limits the wins below.
      if (s.matchesUsed > 2 * total_) {
        return fail(where, "matches_used exceeds the " + number(2 * total_) +
                               " side-matches played (two a match)");
      }
      if (s.winsWhenUsed > wins_) {
        return fail(where, "wins_when_used exceeds the " + number(wins_) + " matches won");
      }
    }
    return true;
  }

  // An entry's figures of a skill it holds, one record per entry and skill in
  // that order, lie within its matches and wins as a skill's within all; and
  // a skill's totals are the sums of its holders', since only a side that
  // holds a skill can use it.
  bool entrySkills() {
    struct Sums {
      Wide uses = 0, matchesUsed = 0, winsWhenUsed = 0;
      __int128 damage = 0, cure = 0;
    };
    // By skill number less 1, the same places as in skills.
    std::vector<Sums> sums(t_.skills.size());
    for (size_t i = 0; i < t_.entrySkills.size(); ++i) {
      const EntrySkillTotals& h = t_.entrySkills[i];
      const std::string where = place(kEntrySkillsKey, i);
      const auto entry = position_.find(h.entry);
      if (entry == position_.end()) return fail(where, "names an entry that is not in entries");
      if (h.skill < 1 || h.skill > t_.skills.size()) {
        return fail(where, "skill " + std::to_string(h.skill) + " is not in skills");
      }
      if (i > 0) {
        const EntrySkillTotals& before = t_.entrySkills[i - 1];
        // The strict order also refuses a repeated record, which would be summed twice: after
        // entry 2, skill 5, the same again fails and entry 2, skill 6 passes. Entries are compared
        // by number, not by place.
        if (std::pair(before.entry, before.skill) >= std::pair(h.entry, h.skill)) {
          return fail(where, "is not after the record before it (by entry, then skill)");
        }
      }
      const EntryTotals& e = t_.entries[entry->second];
      if (h.winsWhenUsed > h.matchesUsed) return fail(where, "wins_when_used exceeds matches_used");
      if (h.matchesUsed > h.uses) return fail(where, "matches_used exceeds uses");
      if (h.uses > Wide{h.matchesUsed} * kMaxUsesPerSideMatch) {
        return fail(where, "uses exceeds " + std::to_string(kMaxUsesPerSideMatch) +
                               " in each of its matches_used");
      }
      // No doubling here, unlike in skills(): an entry is not paired with itself, so it is one
      // side of each of its matches.
      if (h.matchesUsed > e.matches) return fail(where, "matches_used exceeds the entry's matches");
      if (h.winsWhenUsed > e.wins) return fail(where, "wins_when_used exceeds the entry's wins");
      Sums& s = sums[h.skill - 1];
      s.uses += h.uses;
      s.matchesUsed += h.matchesUsed;
      s.winsWhenUsed += h.winsWhenUsed;
      // Damage and cure are signed and have no limit of their own; they are checked just by the
      // comparison of sums below.
      s.damage += h.damage;
      s.cure += h.cure;
    }
    // Runs over all skills, not just the held ones, so a skill without a holder must have totals
    // of zero.
    for (size_t k = 0; k < t_.skills.size(); ++k) {
      const SkillTotals& skill = t_.skills[k];
      const Sums& s = sums[k];
      const std::pair<const char*, bool> totals[] = {
          {"uses", skill.uses == s.uses},
          {"damage", skill.damage == s.damage},
          {"cure", skill.cure == s.cure},
          {"matches_used", skill.matchesUsed == s.matchesUsed},
          {"wins_when_used", skill.winsWhenUsed == s.winsWhenUsed},
      };
      for (const auto& [key, same] : totals) {
        if (!same) {
          return fail(place(kSkillsKey, k), std::string(key) + " is not the sum of its holders' " +
                                                key + " in " + kEntrySkillsKey);
        }
      }
    }
    return true;
  }

  const Tournament& t_;
  const PairCoverage coverage_;
  Shard shard_;                                    // the whole tournament when the file is none
  std::unordered_map<uint64_t, size_t> position_;  // entry -> its place in entries
  Wide total_ = 0;                                 // matches over all pairs
  Wide wins_ = 0;                                  // matches won, by either side
  std::optional<TournamentContradiction> found_;
};

}  // namespace

std::optional<TournamentContradiction> firstContradiction(const Tournament& tournament,
                                                          PairCoverage coverage) {
  // The result is returned by value, so nothing of the temporary Checker is needed afterwards; it
  // is empty when every step passed.
  return Checker(tournament, coverage).run();
}
