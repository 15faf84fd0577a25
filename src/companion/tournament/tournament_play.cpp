#include "companion/tournament/tournament_play.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "battle/match.h"
#include "combatants/battle_log.h"
#include "companion/text/shift_jis_decoder.h"
#include "companion/parallel/worker_threads.h"
#include "companion/tournament/match_record.h"

namespace {

// How often the calling thread reports progress while the workers play.
constexpr std::chrono::milliseconds kProgressInterval{200};

// The figures of the chunk a thread is playing: a chunk is a run of
// consecutive work items, so it touches only a few pairs (in order) and the
// entries of those, and its totals are added into the tournament's under
// one lock when it ends. What a thread keeps is thus bounded by the chunk,
// not by the pairs.
struct ChunkTotals {
  std::vector<std::pair<size_t, PairTotals>> pairs;  // the pair's place in the tournament's
  // Totals only; the names are filled in at the end.
  std::vector<SkillTotals> skills;
  // The held skills' records of the entries the chunk met, each entry's
  // (contiguous in HeldSkills::records) copied to entrySkills.
  struct Holder {
    size_t entry = 0;
    size_t heldFrom = 0;   // the entry's first record in HeldSkills::records
    size_t localFrom = 0;  // and in entrySkills
    size_t count = 0;
    std::vector<int32_t> places;  // by catalogue skill, into entrySkills; -1 when not held
  };
  std::vector<Holder> holders;
  std::vector<EntrySkillTotals> entrySkills;

  void clear(size_t skillCount) {
    pairs.clear();
    skills.assign(skillCount, SkillTotals{});
    holders.clear();
    entrySkills.clear();
  }

  // The place in holders of entry, added the first time the chunk meets it.
  size_t holderOf(size_t entry, const HeldSkills& held, size_t skillCount) {
    for (size_t h = 0; h < holders.size(); ++h) {
      if (holders[h].entry == entry) return h;
    }
    const int32_t* heldPlaces = held.placesOf(entry);
    Holder holder;
    holder.entry = entry;
    holder.localFrom = entrySkills.size();
    holder.places.assign(skillCount, -1);
    bool any = false;
    for (size_t k = 0; k < skillCount; ++k) {
      if (heldPlaces[k] < 0) continue;
      const size_t place = static_cast<size_t>(heldPlaces[k]);
      if (!any) holder.heldFrom = place;
      any = true;
      holder.count = place - holder.heldFrom + 1;
    }
    for (size_t k = 0; k < skillCount; ++k) {
      if (heldPlaces[k] < 0) continue;
      holder.places[k] = static_cast<int32_t>(holder.localFrom +
                                              (static_cast<size_t>(heldPlaces[k]) - holder.heldFrom));
    }
    entrySkills.insert(entrySkills.end(), held.records().begin() + holder.heldFrom,
                       held.records().begin() + holder.heldFrom + holder.count);
    holders.push_back(std::move(holder));
    return holders.size() - 1;
  }
};

// The plan's entries, checked against the roster and sorted.
std::vector<size_t> chosenEntries(const Roster& roster, const TournamentPlan& plan) {
  std::vector<size_t> entries = plan.entries;
  if (entries.empty()) {
    for (size_t i = 1; i <= roster.size(); ++i) entries.push_back(i);
  }
  std::sort(entries.begin(), entries.end());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] < 1 || entries[i] > roster.size()) {
      throw std::runtime_error("--entries: entry " + std::to_string(entries[i]) +
                               " is not in the roster (" + std::to_string(roster.size()) +
                               " entries)");
    }
    if (i > 0 && entries[i] == entries[i - 1]) {
      throw std::runtime_error("--entries: entry " + std::to_string(entries[i]) +
                               " is chosen twice");
    }
  }
  if (entries.size() < 2) {
    throw std::runtime_error("--entries: a tournament needs at least two entries");
  }
  if (entries.size() > kMaxTournamentEntries) {
    throw std::runtime_error(std::to_string(entries.size()) +
                             " entries: a tournament takes at most " +
                             std::to_string(kMaxTournamentEntries) + " (choose with --entries)");
  }
  return entries;
}

}  // namespace

Tournament playTournament(const Catalogue& catalogue, const Roster& roster,
                          const TournamentPlan& plan, const TournamentProgress& progress) {
  if (plan.matches < 1 || plan.matches > kMaxMatchesPerPair) {
    throw std::runtime_error("the matches per pair must lie between 1 and " +
                             std::to_string(kMaxMatchesPerPair));
  }
  const std::vector<size_t> entries = chosenEntries(roster, plan);
  const Shard shard = plan.shard.value_or(Shard{});

  Tournament t;
  t.seed = plan.seed;
  t.matches = plan.matches;
  if (plan.shard) t.shard = shardText(*plan.shard);
  for (const size_t first : entries) {
    for (const size_t second : entries) {
      if (first == second) continue;
      PairTotals pair;
      pair.first = first;
      pair.second = second;
      t.pairs.push_back(pair);
    }
  }

  // Work item w is the j-th match of the shard in pair w / perPair, j being
  // w mod perPair: match m = index - 1 + j * count.
  const uint64_t firstMatch = shard.index - 1;
  const uint64_t perPair =
      firstMatch < plan.matches ? (plan.matches - firstMatch + shard.count - 1) / shard.count : 0;
  const uint64_t total = perPair * t.pairs.size();
  const uint64_t chunk = std::max<uint64_t>(plan.chunkMatches, 1);
  const size_t skillCount = static_cast<size_t>(std::max(catalogue.skillCount, 0));
  const HeldSkills held(catalogue, roster, entries);
  const unsigned jobs = static_cast<unsigned>(
      std::clamp<uint64_t>((total + chunk - 1) / chunk, 1, std::clamp(plan.jobs, 1u, kMaxJobs)));

  // Each entry's skills are looked up once, for all its matches.
  std::vector<ResolvedEntry> resolved;
  resolved.reserve(entries.size());
  for (const size_t entry : entries) resolved.push_back(resolveEntry(catalogue, roster[entry - 1]));
  const auto resolvedOf = [&](size_t entry) -> const ResolvedEntry& {
    return resolved[static_cast<size_t>(std::lower_bound(entries.begin(), entries.end(), entry) -
                                        entries.begin())];
  };

  ShiftJisDecoder decoder;
  for (size_t k = 0; k < skillCount; ++k) {
    SkillTotals skill;
    skill.skill = k + 1;
    skill.shortname = decoder.decode(catalogue.SkillTable[k].shortname);
    skill.name = decoder.decode(catalogue.SkillTable[k].name);
    t.skills.push_back(std::move(skill));
  }
  t.entrySkills = held.records();

  // The entries of each pair, read by the threads while the totals beside
  // them are added to.
  std::vector<std::pair<size_t, size_t>> sides;
  for (const PairTotals& pair : t.pairs) sides.emplace_back(pair.first, pair.second);

  std::vector<std::exception_ptr> failures(jobs);
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> done{0};
  std::mutex totalsMutex;  // guards t's totals while the threads run
  std::mutex mutex;
  std::condition_variable finishedOne;
  unsigned finished = 0;

  // Whole numbers add up the same in any order, and the lowest match of a
  // kind is the same whoever played it: the figures do not depend on which
  // thread played what, nor on when its chunks were added.
  const auto addChunk = [&](const ChunkTotals& own) {
    const std::lock_guard<std::mutex> lock(totalsMutex);
    for (const auto& [place, pair] : own.pairs) {
      addTotals(t.pairs[place], pair, kPairJsonFields);
      keepFirstExamples(t.pairs[place].examples, pair.examples);
    }
    addTotals(t.skills, own.skills, kSkillJsonFields);
    for (const ChunkTotals::Holder& holder : own.holders) {
      for (size_t i = 0; i < holder.count; ++i) {
        addTotals(t.entrySkills[holder.heldFrom + i], own.entrySkills[holder.localFrom + i],
                  kEntrySkillJsonFields);
      }
    }
  };

  const auto work = [&](std::exception_ptr& failure) {
    try {
      ChunkTotals own;
      for (;;) {
        const uint64_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
        if (begin >= total) break;
        const uint64_t end = std::min(total, begin + chunk);
        own.clear(skillCount);
        const int32_t* firstPlaces = nullptr;
        const int32_t* secondPlaces = nullptr;
        for (uint64_t w = begin; w < end; ++w) {
          const size_t place = static_cast<size_t>(w / perPair);
          const auto [first, second] = sides[place];
          if (own.pairs.empty() || own.pairs.back().first != place) {
            own.pairs.emplace_back(place, PairTotals{});
            // Both looked up before either is taken: adding a holder moves
            // the others (their places stay where they are).
            const size_t firstHolder = own.holderOf(first, held, skillCount);
            const size_t secondHolder = own.holderOf(second, held, skillCount);
            firstPlaces = own.holders[firstHolder].places.data();
            secondPlaces = own.holders[secondHolder].places.data();
          }
          const uint64_t m = firstMatch + (w % perPair) * shard.count;
          BattleLog nowhere;
          const MatchResult result =
              playMatch(catalogue, resolvedOf(first), resolvedOf(second),
                        static_cast<uint32_t>(plan.seed + m), nowhere);
          recordMatch(result, m, static_cast<uint32_t>(plan.seed + m),
                      {own.pairs.back().second, own.skills, own.entrySkills, firstPlaces,
                       secondPlaces});
        }
        addChunk(own);
        done.fetch_add(end - begin, std::memory_order_relaxed);
      }
    } catch (...) {
      failure = std::current_exception();
      next.store(total, std::memory_order_relaxed);  // the others stop too
    }
    const std::lock_guard<std::mutex> lock(mutex);
    ++finished;
    finishedOne.notify_one();
  };

  std::vector<std::thread> threads = startThreads(
      jobs, [&](unsigned index) { work(failures[index]); },
      [&] { next.store(total, std::memory_order_relaxed); });
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (!finishedOne.wait_for(lock, kProgressInterval, [&] { return finished == jobs; })) {
      if (progress) progress(done.load(std::memory_order_relaxed), total);
    }
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  if (progress) progress(total, total);

  for (const size_t entry : entries) {
    EntryTotals totals = entryFromPairs(entry, t.pairs);
    totals.name = decoder.decode(roster[entry - 1].name);
    t.entries.push_back(std::move(totals));
  }
  return t;
}
