/*
 * Plays the base and its variants on the same matches and counts where their results differ. The
 * plan is checked and a Version prepared for the base and each variant; worker threads then take
 * units, each a run of matches of one pair, from a shared counter. For each match a worker plays
 * the base first and then every variant with the same seed, so that wins can be compared match by
 * match. Pair and paired figures are merged under a mutex after each unit, while skill totals stay
 * with their thread until all have been joined. The calling thread reports progress meanwhile,
 * then builds the tournaments and the paired counts by entry.
 */
#include "companion/variants/variant_play.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "battle/match.h"
#include "combatants/battle_log.h"
#include "companion/parallel/worker_threads.h"
#include "companion/text/shift_jis_decoder.h"
#include "companion/tournament/match_record.h"

namespace {

// How often the calling thread reports progress while the workers play.
constexpr std::chrono::milliseconds kProgressInterval{200};

// Thread figures start on a boundary of their own, so that no two threads
// write to one cache line.
constexpr size_t kCacheLine = 64;

// What one version (the base is version 0, variant v version v + 1) plays
// on, with its own entries for each of the plan's pairs.
struct Version {
  // Points at the caller's inputs, which must therefore outlive the Version.
  const PlayInputs* inputs = nullptr;
  std::vector<std::array<size_t, 2>> pairs;  // by the plan's pairs
  std::vector<size_t> entries;               // its own, ascending
  // Held on the heap so that it keeps its address when the vector of versions grows and moves
  // them; places holds pointers obtained from it.
  std::unique_ptr<HeldSkills> held;
  std::vector<std::array<const int32_t*, 2>> places;  // by the plan's pairs, each side's skills
  // Each entry's skills looked up once, for all its matches: by the plan's
  // pairs, each side's place in resolved.
  std::vector<ResolvedEntry> resolved;
  std::vector<std::array<size_t, 2>> resolvedAt;
};

// One thread's totals of the skills, by version: a chunk's pair figures
// are added to the common ones as soon as it is played.
struct alignas(kCacheLine) ThreadFigures {
  // Indexed by version, then by skill from 0, as in that version's catalogue.
  std::vector<std::vector<SkillTotals>> skills;
  std::vector<std::vector<EntrySkillTotals>> entrySkills;
  // Carries a worker's exception to the calling thread; one that left the thread's function would
  // end the program.
  std::exception_ptr failure;
};

void refuse(const std::string& what) { throw std::runtime_error(what); }

// The plan's pairs checked against the base roster; their entries, ascending.
std::vector<size_t> planEntries(const VariantPlan& plan, const Roster& roster) {
  if (plan.matches < 1 || plan.matches > kMaxMatchesPerPair) {
    refuse("the matches per pair must lie between 1 and " + std::to_string(kMaxMatchesPerPair));
  }
  if (plan.pairs.empty()) refuse("no pair to play");
  // A copy is sorted because the plan's own order is the index that pairs, places and the paired
  // counts share. Pairs are ordered, so (1, 2) and (2, 1) may both stand.
  std::vector<std::array<size_t, 2>> sorted = plan.pairs;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    refuse("a pair stands twice in the plan");
  }
  std::vector<size_t> entries;
  for (const auto& [first, second] : plan.pairs) {
    for (const size_t entry : {first, second}) {
      if (entry < 1 || entry > roster.size()) {
        refuse("entry " + std::to_string(entry) + " is not in the roster (" +
               std::to_string(roster.size()) + " entries)");
      }
      entries.push_back(entry);
    }
    if (first == second) refuse("entry " + std::to_string(first) + " cannot play itself");
  }
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  if (entries.size() > kMaxTournamentEntries) {
    refuse(std::to_string(entries.size()) + " entries: at most " +
           std::to_string(kMaxTournamentEntries) + " play");
  }
  return entries;
}

// Translates the plan's base entries into the version's own through entryOf, where 0 means no
// counterpart and is refused. The entries must be sorted and made unique before held, resolved and
// the search in placeOf use them.
Version versionOf(const PlayInputs& inputs, const std::vector<size_t>& entryOf,
                  const VariantPlan& plan) {
  Version version;
  version.inputs = &inputs;
  for (const auto& [first, second] : plan.pairs) {
    std::array<size_t, 2> own{};
    for (int side = 0; side < 2; ++side) {
      const size_t base = side == 0 ? first : second;
      own[side] = base <= entryOf.size() ? entryOf[base - 1] : 0;
      if (own[side] < 1 || own[side] > inputs.roster.size()) {
        refuse("entry " + std::to_string(base) + " has no entry of its own in a variant");
      }
      version.entries.push_back(own[side]);
    }
    version.pairs.push_back(own);
  }
  std::sort(version.entries.begin(), version.entries.end());
  version.entries.erase(std::unique(version.entries.begin(), version.entries.end()),
                        version.entries.end());
  version.held = std::make_unique<HeldSkills>(*inputs.catalogue, inputs.roster, version.entries);
  for (const std::array<size_t, 2>& own : version.pairs) {
    version.places.push_back({version.held->placesOf(own[0]), version.held->placesOf(own[1])});
  }
  for (const size_t entry : version.entries) {
    version.resolved.push_back(resolveEntry(*inputs.catalogue, inputs.roster[entry - 1]));
  }
  // Gives an entry's index in the ascending entries, which is also its index in resolved: with
  // entries 2, 5, 9, entry 5 is at 1.
  const auto placeOf = [&](size_t entry) {
    return static_cast<size_t>(
        std::lower_bound(version.entries.begin(), version.entries.end(), entry) -
        version.entries.begin());
  };
  for (const std::array<size_t, 2>& own : version.pairs) {
    version.resolvedAt.push_back({placeOf(own[0]), placeOf(own[1])});
  }
  return version;
}

PairTotals emptyPair(const std::array<size_t, 2>& entries) {
  PairTotals pair;
  pair.first = entries[0];
  pair.second = entries[1];
  return pair;
}

// A version's figures as a tournament: its pairs in its own entry order.
Tournament tournamentOf(const Version& version, std::vector<PairTotals> pairs,
                        const std::vector<std::vector<SkillTotals>>& skills,
                        const std::vector<std::vector<EntrySkillTotals>>& entrySkills,
                        const VariantPlan& plan, ShiftJisDecoder& decoder) {
  Tournament t;
  t.seed = plan.seed;
  t.matches = plan.matches;
  t.catalogueSha256 = version.inputs->catalogueSha256;
  t.rosterSha256 = version.inputs->rosterSha256;
  // The pairs arrive in the plan's order, and a variant's own entry numbers may run differently
  // from the base's, so they are sorted anew here.
  std::sort(pairs.begin(), pairs.end(), [](const PairTotals& a, const PairTotals& b) {
    return std::pair(a.first, a.second) < std::pair(b.first, b.second);
  });
  t.pairs = std::move(pairs);
  for (const size_t entry : version.entries) {
    EntryTotals totals = entryFromPairs(entry, t.pairs);
    totals.name = decoder.decode(version.inputs->roster[entry - 1].name);
    t.entries.push_back(std::move(totals));
  }
  const Catalogue& catalogue = *version.inputs->catalogue;
  // Each skill gets a row, even one that no match used, so the rows line up with the threads'
  // totals added below.
  for (int32_t k = 0; k < catalogue.skillCount; ++k) {
    SkillTotals skill;
    skill.skill = static_cast<uint64_t>(k) + 1;
    skill.shortname = decoder.decode(catalogue.SkillTable[k].shortname);
    skill.name = decoder.decode(catalogue.SkillTable[k].name);
    t.skills.push_back(std::move(skill));
  }
  for (const std::vector<SkillTotals>& own : skills) addTotals(t.skills, own, kSkillJsonFields);
  // Starts from the same records as each thread's rows, so that the two match row for row when
  // added.
  t.entrySkills = version.held->records();
  for (const std::vector<EntrySkillTotals>& own : entrySkills) {
    addTotals(t.entrySkills, own, kEntrySkillJsonFields);
  }
  return t;
}

// An outcome that is neither side's win gives false for both sides.
bool wonBy(Outcome outcome, int side) {
  return outcome == (side == 0 ? Outcome::FirstWins : Outcome::SecondWins);
}

}  // namespace

// Gives both orders of each two entries: 3 and 1 give (1, 3) and (3, 1), and n different entries
// give n * (n - 1) pairs. An entry listed twice would repeat its pairs, which playVariants
// refuses.
std::vector<std::array<size_t, 2>> everyPairOf(const std::vector<size_t>& entries) {
  std::vector<size_t> sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::array<size_t, 2>> pairs;
  for (const size_t first : sorted) {
    for (const size_t second : sorted) {
      if (first != second) pairs.push_back({first, second});
    }
  }
  return pairs;
}

// With n different entries including this one there are 2 * (n - 1) pairs; with an entry not among
// them there are none.
std::vector<std::array<size_t, 2>> pairsWith(size_t entry, const std::vector<size_t>& entries) {
  std::vector<std::array<size_t, 2>> pairs;
  for (const std::array<size_t, 2>& pair : everyPairOf(entries)) {
    if (pair[0] == entry || pair[1] == entry) pairs.push_back(pair);
  }
  return pairs;
}

// The plan is checked and all versions are built before a thread starts, so a bad pair or an entry
// without a counterpart throws before a match is played.
VariantsRun playVariants(const PlayInputs& base, const std::vector<AppliedVariant>& variants,
                         const VariantPlan& plan, const TournamentProgress& progress) {
  const std::vector<size_t> entries = planEntries(plan, base.roster);
  std::vector<size_t> identity;
  for (size_t i = 1; i <= base.roster.size(); ++i) identity.push_back(i);
  std::vector<Version> versions;
  versions.push_back(versionOf(base, identity, plan));
  for (const AppliedVariant& variant : variants) {
    versions.push_back(versionOf(variant.inputs, variant.entryOf, plan));
  }
  const size_t versionCount = versions.size();
  const size_t pairCount = plan.pairs.size();

  // Work unit u is chunk u mod chunksPerPair of pair u / chunksPerPair, so
  // that a unit's figures belong to one pair.
  const uint64_t chunk = std::max<uint64_t>(plan.chunkMatches, 1);
  // Rounds up, so the last chunk may be short: 10 matches in chunks of 4 make 3 chunks, 0 to 3, 4
  // to 7 and 8 to 9. With 2 pairs that is 6 units, and unit 4 is chunk 1 of pair 1.
  const uint64_t chunksPerPair = (plan.matches + chunk - 1) / chunk;
  const uint64_t units = chunksPerPair * pairCount;
  const uint64_t total = plan.matches * pairCount * versionCount;
  // No more threads than units: 6 units with 8 jobs asked for start 6 threads. Jobs of 0 count as
  // 1.
  const unsigned jobs =
      static_cast<unsigned>(std::clamp<uint64_t>(units, 1, std::clamp(plan.jobs, 1u, kMaxJobs)));

  std::vector<std::vector<PairTotals>> pairs(versionCount);
  for (size_t v = 0; v < versionCount; ++v) {
    for (const std::array<size_t, 2>& own : versions[v].pairs) pairs[v].push_back(emptyPair(own));
  }
  std::vector<std::vector<PairedPairCounts>> paired(variants.size());
  // Variants are versions from 1 on but stand from 0 in paired, hence v - 1 here and below.
  for (size_t v = 1; v < versionCount; ++v) {
    for (size_t p = 0; p < pairCount; ++p) {
      PairedPairCounts counts;
      counts.first = plan.pairs[p][0];
      counts.second = plan.pairs[p][1];
      counts.variantFirst = versions[v].pairs[p][0];
      counts.variantSecond = versions[v].pairs[p][1];
      paired[v - 1].push_back(counts);
    }
  }

  std::vector<ThreadFigures> figures(jobs);
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> done{0};
  std::mutex mutex;  // guards pairs, paired and finished
  std::condition_variable finishedOne;
  unsigned finished = 0;

  const auto work = [&](ThreadFigures& own) {
    try {
      own.skills.resize(versionCount);
      own.entrySkills.resize(versionCount);
      for (size_t v = 0; v < versionCount; ++v) {
        // A negative count would turn into a huge size in the cast.
        const int32_t skillCount = std::max(versions[v].inputs->catalogue->skillCount, 0);
        own.skills[v].assign(static_cast<size_t>(skillCount), SkillTotals{});
        own.entrySkills[v] = versions[v].held->records();
      }
      std::vector<PairTotals> unitPairs(versionCount);
      std::vector<PairedPairCounts> unitPaired(variants.size());
      for (;;) {
        // The atomic addition alone hands each unit to one thread, so relaxed order is enough; the
        // figures themselves are passed on under the mutex or by the join.
        const uint64_t unit = next.fetch_add(1, std::memory_order_relaxed);
        if (unit >= units) break;
        const size_t p = static_cast<size_t>(unit / chunksPerPair);
        const uint64_t begin = (unit % chunksPerPair) * chunk;
        const uint64_t end = std::min(plan.matches, begin + chunk);
        for (size_t v = 0; v < versionCount; ++v) unitPairs[v] = emptyPair(versions[v].pairs[p]);
        for (PairedPairCounts& counts : unitPaired) counts = PairedPairCounts{};
        for (uint64_t m = begin; m < end; ++m) {
          // The seed depends on the match number alone, not on thread, pair or version. The sum
          // wraps at 32 bits: from seed 4294967295, match 1 plays seed 0.
          const uint32_t seed = static_cast<uint32_t>(plan.seed + m);
          std::array<bool, 2> baseWon{};
          for (size_t v = 0; v < versionCount; ++v) {
            const Version& version = versions[v];
            BattleLog nowhere;
            const MatchResult result =
                playMatch(*version.inputs->catalogue, version.resolved[version.resolvedAt[p][0]],
                          version.resolved[version.resolvedAt[p][1]], seed, nowhere);
            recordMatch(result, m, seed,
                        {unitPairs[v], own.skills[v], own.entrySkills[v], version.places[p][0],
                         version.places[p][1]});
            const Outcome outcome = outcomeOf(result);
            // Version 0 must come first in the loop, since the variants are compared with the
            // baseWon of this same match.
            if (v == 0) {
              baseWon = {wonBy(outcome, 0), wonBy(outcome, 1)};
              continue;
            }
            PairedPairCounts& counts = unitPaired[v - 1];
            ++counts.matches;
            const std::array<bool, 2> won{wonBy(outcome, 0), wonBy(outcome, 1)};
            // Each side is counted for itself. If the base's match goes to the first side and the
            // variant's to the second, firstBaseOnlyWins and secondVariantOnlyWins both go up by
            // 1; an equal outcome changes neither.
            counts.firstBaseOnlyWins += baseWon[0] && !won[0];
            counts.firstVariantOnlyWins += won[0] && !baseWon[0];
            counts.secondBaseOnlyWins += baseWon[1] && !won[1];
            counts.secondVariantOnlyWins += won[1] && !baseWon[1];
          }
        }
        {
          // Locked once per unit rather than per match, as the unit's figures were gathered in the
          // thread's own unitPairs and unitPaired.
          const std::lock_guard<std::mutex> lock(mutex);
          for (size_t v = 0; v < versionCount; ++v) {
            addTotals(pairs[v][p], unitPairs[v], kPairJsonFields);
            keepFirstExamples(pairs[v][p].examples, unitPairs[v].examples);
          }
          for (size_t v = 0; v < variants.size(); ++v) {
            addTotals(paired[v][p], unitPaired[v], kPairedPairJsonFields);
          }
        }
        // Counts matches of all versions, the measure total uses: 4 matches with 3 versions add
        // 12.
        done.fetch_add((end - begin) * versionCount, std::memory_order_relaxed);
      }
    } catch (...) {
      // The others finish the unit they are on and then find no further one.
      own.failure = std::current_exception();
      next.store(units, std::memory_order_relaxed);  // the others stop too
    }
    // Reached after a failure too; otherwise the calling thread would wait forever for finished to
    // equal jobs.
    const std::lock_guard<std::mutex> lock(mutex);
    ++finished;
    finishedOne.notify_one();
  };

  std::vector<std::thread> threads = startThreads(
      jobs, [&](unsigned t) { work(figures[t]); },
      [&] { next.store(units, std::memory_order_relaxed); });
  {
    std::unique_lock<std::mutex> lock(mutex);
    // wait_for returns false when the interval passes with threads still playing, and only then is
    // progress reported. It runs on the calling thread with the mutex held.
    while (!finishedOne.wait_for(lock, kProgressInterval, [&] { return finished == jobs; })) {
      if (progress) progress(done.load(std::memory_order_relaxed), total);
    }
  }
  for (std::thread& thread : threads) thread.join();
  // Looked at only after every thread is joined, as the workers use this function's locals. The
  // failure of the lowest thread index is thrown, and no partial figures are returned.
  for (const ThreadFigures& own : figures) {
    if (own.failure) std::rethrow_exception(own.failure);
  }
  if (progress) progress(total, total);

  ShiftJisDecoder decoder;
  VariantsRun run;
  for (size_t v = 0; v < versionCount; ++v) {
    std::vector<std::vector<SkillTotals>> skills;
    std::vector<std::vector<EntrySkillTotals>> entrySkills;
    for (ThreadFigures& own : figures) {
      // Each thread's rows for version v are needed only in this pass, so they can be moved out.
      skills.push_back(std::move(own.skills[v]));
      entrySkills.push_back(std::move(own.entrySkills[v]));
    }
    Tournament t =
        tournamentOf(versions[v], std::move(pairs[v]), skills, entrySkills, plan, decoder);
    if (v == 0) {
      run.base = std::move(t);
      continue;
    }
    VariantFigures variant;
    variant.tournament = std::move(t);
    variant.pairedPairs = std::move(paired[v - 1]);
    // Sums a base entry's counts over the pairs it plays in, taking the side it stands on. With
    // the pairs (1, 2) and (2, 1) at 100 matches each, entry 1 takes the first side's wins of one
    // and the second side's of the other, over 200 matches.
    for (const size_t entry : entries) {
      PairedEntryCounts counts;
      counts.entry = entry;
      // versionOf has already refused plan entries without a counterpart, so this is never 0.
      counts.variantEntry = variants[v - 1].entryOf[entry - 1];
      counts.name = decoder.decode(base.roster[entry - 1].name);
      for (const PairedPairCounts& pair : variant.pairedPairs) {
        const bool first = pair.first == entry;
        if (!first && pair.second != entry) continue;
        counts.matches += pair.matches;
        counts.baseOnlyWins += first ? pair.firstBaseOnlyWins : pair.secondBaseOnlyWins;
        counts.variantOnlyWins += first ? pair.firstVariantOnlyWins : pair.secondVariantOnlyWins;
      }
      variant.pairedEntries.push_back(std::move(counts));
    }
    run.variants.push_back(std::move(variant));
  }
  return run;
}
