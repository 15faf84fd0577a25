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

#include "battle/match.h"
#include "combatants/battle_log.h"
#include "companion/text/shift_jis_decoder.h"
#include "companion/parallel/worker_threads.h"
#include "companion/tournament/match_record.h"

namespace {

// How often the calling thread reports progress while the workers play.
constexpr std::chrono::milliseconds kProgressInterval{200};

// Thread accumulators start on a boundary of their own, so that no two
// threads ever write to one cache line (64 bytes on the machines this runs
// on; std::hardware_destructive_interference_size is not there in every
// compiler's library).
constexpr size_t kCacheLine = 64;

// One thread's figures, by pair, by catalogue skill and by held skill.
struct alignas(kCacheLine) Accumulator {
  std::vector<PairTotals> pairs;
  std::vector<SkillTotals> skills;  // totals only; the names are filled in at the end
  std::vector<EntrySkillTotals> entrySkills;
  std::exception_ptr failure;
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

  std::vector<Accumulator> accumulators(jobs);
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> done{0};
  std::mutex mutex;
  std::condition_variable finishedOne;
  unsigned finished = 0;

  const auto work = [&](Accumulator& own) {
    try {
      own.pairs = t.pairs;
      own.skills.assign(skillCount, SkillTotals{});
      own.entrySkills = held.records();
      for (;;) {
        const uint64_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
        if (begin >= total) break;
        const uint64_t end = std::min(total, begin + chunk);
        for (uint64_t w = begin; w < end; ++w) {
          PairTotals& pair = own.pairs[w / perPair];
          const uint64_t m = firstMatch + (w % perPair) * shard.count;
          BattleLog nowhere;
          const MatchResult result =
              playMatch(catalogue, resolvedOf(pair.first), resolvedOf(pair.second),
                        static_cast<uint32_t>(plan.seed + m), nowhere);
          recordMatch(result, m, static_cast<uint32_t>(plan.seed + m),
                      {pair, own.skills, own.entrySkills, held.placesOf(pair.first),
                       held.placesOf(pair.second)});
        }
        done.fetch_add(end - begin, std::memory_order_relaxed);
      }
    } catch (...) {
      own.failure = std::current_exception();
      next.store(total, std::memory_order_relaxed);  // the others stop too
    }
    const std::lock_guard<std::mutex> lock(mutex);
    ++finished;
    finishedOne.notify_one();
  };

  std::vector<std::thread> threads = startThreads(
      jobs, [&](unsigned t) { work(accumulators[t]); },
      [&] { next.store(total, std::memory_order_relaxed); });
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (!finishedOne.wait_for(lock, kProgressInterval, [&] { return finished == jobs; })) {
      if (progress) progress(done.load(std::memory_order_relaxed), total);
    }
  }
  for (std::thread& thread : threads) thread.join();
  for (const Accumulator& own : accumulators) {
    if (own.failure) std::rethrow_exception(own.failure);
  }
  if (progress) progress(total, total);

  // Whole numbers add up the same in any order, and the lowest match of a
  // kind is the same whoever played it: the figures do not depend on which
  // thread played what.
  for (const Accumulator& own : accumulators) {
    addTotals(t.pairs, own.pairs, kPairJsonFields);
    for (size_t p = 0; p < t.pairs.size(); ++p) {
      keepFirstExamples(t.pairs[p].examples, own.pairs[p].examples);
    }
  }
  ShiftJisDecoder decoder;
  for (const size_t entry : entries) {
    EntryTotals totals = entryFromPairs(entry, t.pairs);
    totals.name = decoder.decode(roster[entry - 1].name);
    t.entries.push_back(std::move(totals));
  }
  for (size_t k = 0; k < skillCount; ++k) {
    SkillTotals skill;
    skill.skill = k + 1;
    skill.shortname = decoder.decode(catalogue.SkillTable[k].shortname);
    skill.name = decoder.decode(catalogue.SkillTable[k].name);
    t.skills.push_back(std::move(skill));
  }
  for (const Accumulator& own : accumulators) addTotals(t.skills, own.skills, kSkillJsonFields);
  t.entrySkills = held.records();
  for (const Accumulator& own : accumulators) {
    addTotals(t.entrySkills, own.entrySkills, kEntrySkillJsonFields);
  }
  return t;
}
