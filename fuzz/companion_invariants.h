#pragma once

// What battle-lab relies on after its readers of logs and of tournament
// JSON have been given any bytes: a refused file comes with its one
// message, named at its start; an accepted one can be drawn, an accepted
// log holds only what skill-battle can write and its text nothing a
// terminal would obey, and an accepted tournament keeps every relation
// between its figures and merges without a sum that wraps round. Shared by
// the fuzz targets and the test that replays their inputs: "" when all
// holds, else what does not. Other exceptions are left to escape, so that
// the fuzzer reports them as findings.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "battle/match.h"
#include "catalogue/limits.h"
#include "companion/logs/log_reader.h"
#include "companion/logs/log_text.h"
#include "companion/pages/figures_page.h"
#include "companion/pages/match_page.h"
#include "companion/pages/tournament_page.h"
#include "companion/tournament/shard.h"
#include "companion/tournament/tournament_merge.h"
#include "companion/tournament/tournament_play.h"
#include "companion/tournament/tournament_reader.h"
#include "companion/tournament/tournament_table.h"
#include "companion/variants/variants_reader.h"

namespace companion_invariants {

inline bool namedAtStart(std::string_view message, std::string_view name) {
  return message.size() > name.size() + 2 && message.substr(0, name.size()) == name &&
         message.substr(name.size(), 2) == ": ";
}

// What a log that was read holds stays within what skill-battle can
// write: 50 turns, 32-bit numbers, the rows its sense gives, kMaxSlots
// skills.
inline bool fits32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

inline std::string logBoundsFault(const MatchLog& log) {
  if (log.turns.empty() || log.turns.size() > static_cast<size_t>(kTurns)) return "turns";
  if (log.lines.size() > kMaxReadableLogLines || log.endLine > log.lines.size()) return "lines";
  for (const std::array<LoggedStatus, 2>* blocks : {&log.opening, &log.final}) {
    for (const LoggedStatus& block : *blocks) {
      if (!fits32(block.hp) || !fits32(block.maxHp) || !fits32(block.moves) ||
          !fits32(block.sense) || block.sense > kMaxSense) {
        return "a status block's numbers";
      }
      if (block.panels.size() != static_cast<size_t>(block.sense > 0 ? block.sense : 0)) {
        return "rows of panels";
      }
      if (block.skills.size() > static_cast<size_t>(kMaxSlots)) return "skills";
      if (!fits32(block.rumors) || !fits32(block.mirrors) || block.rumors < 0 ||
          block.mirrors < 0) {
        return "marks";
      }
    }
  }
  for (size_t t = 0; t < log.turns.size(); ++t) {
    const LoggedTurn& turn = log.turns[t];
    if (turn.number != static_cast<int32_t>(t + 1)) return "turn numbers";
    if (!fits32(turn.hp[0]) || !fits32(turn.hp[1])) return "a result line's hit points";
    for (const LogEvent& event : turn.events) {
      if (event.pattern == nullptr) return "an event of no pattern";
      for (const int64_t number : event.numbers) {
        if (!fits32(number)) return "an event's number";
      }
    }
  }
  return "";
}

// Text for a terminal holds no control byte but its line feeds (nor a C1
// control, C2 80 to C2 9F).
inline bool terminalSafe(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return false;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      return false;
    }
  }
  return true;
}

// The log is read, then drawn as `battle-lab view` does: the page with its
// last turn chosen, the whole text and every turn's text.
inline std::string logReadingFault(std::string_view bytes) {
  MatchLog log;
  try {
    log = parseMatchLog(bytes, "resultia.txt");
  } catch (const LogError& error) {
    return namedAtStart(error.what(), "resultia.txt") ? ""
                                                      : std::string("refused as ") + error.what();
  }
  const std::string bounds = logBoundsFault(log);
  if (!bounds.empty()) return "read beyond the bounds: " + bounds;
  const int64_t lastTurn = log.turns.empty() ? 0 : log.turns.back().number;
  if (renderMatchPage(log, "resultia.txt", lastTurn).empty()) return "an empty page";
  const std::string text = logText(log);
  if (text.empty()) return "an empty text";
  if (!terminalSafe(text)) return "a control character in the text";
  for (const LoggedTurn& turn : log.turns) {
    const std::string lines = turnText(log, turn.number);
    if (lines.empty()) return "turn " + std::to_string(turn.number) + " empty";
    if (!terminalSafe(lines)) return "a control character in turn " + std::to_string(turn.number);
  }
  return "";
}

// The relations between a tournament's figures that every file battle-lab
// writes keeps, stated here apart from the reader's own check (plainly, by
// brute force) so that the two can disagree: "" when all hold.
inline std::string tournamentRelationFault(const Tournament& t) {
  using Wide = unsigned __int128;
  using SignedWide = __int128;
  const size_t n = t.entries.size();
  if (n < 2 || n > kMaxTournamentEntries) return "entries: " + std::to_string(n);
  if (t.pairs.size() != n * (n - 1)) return "pairs: not every ordered pair";
  if (t.skills.size() > static_cast<size_t>(kMaxSkills)) return "skills: too many";
  if (t.matches < 1 || t.matches > kMaxMatchesPerPair) return "matches out of range";
  Shard shard;
  if (t.shard) {
    const std::optional<Shard> parsed = parseShard(*t.shard);
    if (!parsed) return "shard: not K/N";
    shard = *parsed;
  }
  // Of the matches m < matches, those with m mod count = index - 1.
  const uint64_t share =
      t.matches / shard.count + (shard.index - 1 < t.matches % shard.count ? 1 : 0);
  std::set<uint64_t> entries;
  for (const EntryTotals& e : t.entries) {
    if (e.entry < 1 || !entries.insert(e.entry).second) return "entries: numbers";
  }
  std::set<std::pair<uint64_t, uint64_t>> pairs;
  Wide played = 0, won = 0;
  for (const PairTotals& p : t.pairs) {
    const std::string where = "pair " + std::to_string(p.first) + "," + std::to_string(p.second);
    if (p.first == p.second || !entries.count(p.first) || !entries.count(p.second) ||
        !pairs.insert({p.first, p.second}).second) {
      return where + ": entries";
    }
    if (Wide{p.firstWins} + p.secondWins + p.doubleKnockouts + p.undecided != p.matches ||
        Wide{p.firstAhead} + p.secondAhead + p.even != p.undecided) {
      return where + ": outcomes";
    }
    if (p.matches != share) return where + ": not the shard's matches";
    if (p.boundedMatches > p.matches) return where + ": bounded";
    const Wide fullLength = p.undecided > p.boundedMatches ? p.undecided - p.boundedMatches : 0;
    if (Wide{p.turnsTotal} < fullLength * kTurns + (p.matches - fullLength) ||
        Wide{p.turnsTotal} > Wide{p.matches} * kTurns) {
      return where + ": turns";
    }
    for (const int64_t hp : {p.firstHpTotal, p.secondHpTotal}) {
      if (SignedWide{hp} < SignedWide{p.matches} * std::numeric_limits<int32_t>::min() ||
          SignedWide{hp} > SignedWide{p.matches} * std::numeric_limits<int32_t>::max()) {
        return where + ": hit points";
      }
    }
    const uint64_t kinds[kExampleKinds] = {p.firstWins, p.secondWins, p.doubleKnockouts,
                                           p.undecided, p.boundedMatches};
    for (size_t k = 0; k < kExampleKinds; ++k) {
      const std::optional<ExampleMatch>& example = p.examples[k];
      if (example.has_value() != (kinds[k] > 0)) return where + ": examples";
      if (example &&
          (example->match >= t.matches || example->match % shard.count != shard.index - 1 ||
           example->seed != (t.seed + example->match) % (uint64_t{1} << 32) || example->turns < 1 ||
           example->turns > static_cast<uint64_t>(kTurns))) {
        return where + ": example " + kExampleKeys[k];
      }
    }
    played += p.matches;
    won += Wide{p.firstWins} + p.secondWins;
  }
  for (const EntryTotals& e : t.entries) {
    Wide matches = 0, wins = 0, losses = 0, knockouts = 0, undecided = 0, ahead = 0;
    for (const PairTotals& p : t.pairs) {
      if (p.first != e.entry && p.second != e.entry) continue;
      const bool first = p.first == e.entry;
      matches += p.matches;
      wins += first ? p.firstWins : p.secondWins;
      losses += first ? p.secondWins : p.firstWins;
      knockouts += p.doubleKnockouts;
      undecided += p.undecided;
      ahead += first ? p.firstAhead : p.secondAhead;
    }
    if (e.matches != matches || e.wins != wins || e.losses != losses ||
        e.doubleKnockouts != knockouts || e.undecided != undecided || e.aheadOnPoints != ahead) {
      return "entry " + std::to_string(e.entry) + ": not the sums of its pairs";
    }
  }
  for (size_t i = 0; i < t.skills.size(); ++i) {
    const SkillTotals& s = t.skills[i];
    if (s.skill != i + 1 || s.winsWhenUsed > s.matchesUsed || s.matchesUsed > s.uses ||
        Wide{s.uses} > Wide{s.matchesUsed} * std::numeric_limits<int32_t>::max() ||
        s.matchesUsed > 2 * played || s.winsWhenUsed > won) {
      return "skill " + std::to_string(i + 1) + ": uses";
    }
    // The skill's totals are its holders'.
    Wide uses = 0, matchesUsed = 0, wins = 0;
    SignedWide damage = 0, cure = 0;
    for (const EntrySkillTotals& h : t.entrySkills) {
      if (h.skill != i + 1) continue;
      uses += h.uses;
      matchesUsed += h.matchesUsed;
      wins += h.winsWhenUsed;
      damage += h.damage;
      cure += h.cure;
    }
    if (uses != s.uses || matchesUsed != s.matchesUsed || wins != s.winsWhenUsed ||
        damage != s.damage || cure != s.cure) {
      return "skill " + std::to_string(i + 1) + ": not the sums of its holders";
    }
  }
  std::set<std::pair<uint64_t, uint64_t>> held;
  for (const EntrySkillTotals& h : t.entrySkills) {
    const auto entry = std::find_if(t.entries.begin(), t.entries.end(),
                                    [&](const EntryTotals& e) { return e.entry == h.entry; });
    if (entry == t.entries.end() || h.skill < 1 || h.skill > t.skills.size() ||
        !held.insert({h.entry, h.skill}).second || h.winsWhenUsed > h.matchesUsed ||
        h.matchesUsed > h.uses || h.matchesUsed > entry->matches || h.winsWhenUsed > entry->wins) {
      return "entry skill " + std::to_string(h.entry) + "," + std::to_string(h.skill);
    }
  }
  return "";
}

// Each total of whole twice that of half, exactly; the names the same.
template <typename Record, size_t N>
std::string doubledFault(const std::vector<Record>& whole, const std::vector<Record>& half,
                         const JsonField<Record> (&fields)[N]) {
  if (whole.size() != half.size()) return "records lost";
  for (size_t i = 0; i < half.size(); ++i) {
    for (const JsonField<Record>& field : fields) {
      bool same = true;
      if (const auto* count = std::get_if<uint64_t Record::*>(&field.member)) {
        const unsigned __int128 twice = 2 * static_cast<unsigned __int128>(half[i].**count);
        same = field.role == JsonRole::Total ? whole[i].**count == twice
                                             : whole[i].**count == half[i].**count;
      } else if (const auto* integer = std::get_if<int64_t Record::*>(&field.member)) {
        same = whole[i].**integer == 2 * static_cast<__int128>(half[i].**integer);
      } else if (const auto* text = std::get_if<std::string Record::*>(&field.member)) {
        same = whole[i].**text == half[i].**text;
      }
      if (!same) return std::string(field.key) + " of record " + std::to_string(i) + " not doubled";
    }
  }
  return "";
}

// A tournament merged with itself as shards 1/2 and 2/2: refused because a
// sum does not fit, naming the second file, or every total exactly doubled.
inline std::string selfMergeFault(const Tournament& t) {
  Tournament half = t;
  half.shard = "1/2";
  Tournament other = t;
  other.shard = "2/2";
  Tournament whole;
  try {
    whole = mergeShards({{"a.json", half}, {"b.json", other}});
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    return namedAtStart(message, "b.json") &&
                   message.find("does not fit in 64 bits") != std::string::npos
               ? ""
               : "merged with itself, refused as " + message;
  }
  if (whole.shard) return "the merge is still a shard";
  for (const std::string& fault :
       {doubledFault(whole.entries, t.entries, kEntryJsonFields),
        doubledFault(whole.pairs, t.pairs, kPairJsonFields),
        doubledFault(whole.skills, t.skills, kSkillJsonFields),
        doubledFault(whole.entrySkills, t.entrySkills, kEntrySkillJsonFields)}) {
    if (!fault.empty()) return "merged with itself: " + fault;
  }
  for (size_t i = 0; i < t.pairs.size(); ++i) {
    if (whole.pairs[i].examples != t.pairs[i].examples) return "merged with itself: examples";
  }
  return "";
}

// The tournament is read; what is read keeps every relation, merges with
// itself and is drawn as `battle-lab report` and `merge` draw it.
inline std::string tournamentReadingFault(std::string_view text) {
  Tournament tournament;
  try {
    tournament = parseTournament(text, "tournament.json");
  } catch (const TournamentError& error) {
    return namedAtStart(error.what(), "tournament.json")
               ? ""
               : std::string("refused as ") + error.what();
  }
  if (const std::string fault = tournamentRelationFault(tournament); !fault.empty()) {
    return "accepted, but " + fault;
  }
  if (const std::string fault = selfMergeFault(tournament); !fault.empty()) return fault;
  if (renderTournamentPage(tournament, "tournament.json").empty()) return "an empty page";
  if (tournamentTable(tournament).empty()) return "an empty table";
  return "";
}

// Any file of figures `battle-lab report` reads (a tournament, ablate,
// compare, sweep or balance): refused with its one message, or read and
// drawn; a tournament read so keeps every relation its own reader checks.
inline std::string figuresReadingFault(std::string_view text) {
  FiguresFile figures;
  try {
    figures = parseFiguresFile(text, "figures.json");
  } catch (const TournamentError& error) {
    return namedAtStart(error.what(), "figures.json")
               ? ""
               : std::string("refused as ") + error.what();
  }
  if (const Tournament* t = std::get_if<Tournament>(&figures)) {
    if (const std::string fault = tournamentRelationFault(*t); !fault.empty()) {
      return "accepted, but " + fault;
    }
  }
  if (renderFiguresPage(figures, "figures.json").empty()) return "an empty page";
  return "";
}

}  // namespace companion_invariants
