/*
 * Lays out ablations and comparisons as fixed-width text. Both functions append to one string from
 * top to bottom: a line on the seed and the matches played, notes on how to read the figures, then
 * the tables. The rates, intervals and orderings come from helpers such as skillWorths and
 * entryChanges, so the code here only formats them, and appendChange gives each change the same
 * columns in every table.
 */
#include "companion/variants/variants_table.h"

#include "companion/output/formatted_text.h"
#include "companion/tournament/tournament_summary.h"

namespace {

// A change in points of percentage with its interval, and the mark of one
// whose interval excludes 0.
void appendChange(std::string& out, double change, double low, double high, bool significant) {
  // A change of 0.034 with the interval -0.002 to 0.07 prints as +3.4 [-0.2, +7.0], padded to the
  // column widths. That interval holds 0, so a space takes the place of the star and whatever
  // follows stays in line.
  appendf(out, "%+7.1f  [%+6.1f, %+6.1f] %s", percent(change), percent(low), percent(high),
          significant ? "*" : " ");
}

constexpr const char* kPairedNote =
    "95 % paired interval: both versions play the same matches (pairs, sides and seeds), and "
    "the interval is that of the mean of the per-match differences; * where it excludes 0\n";

}  // namespace

std::string ablationTable(const AblationRun& run) {
  std::string out;
  uint64_t played = 0;
  for (const Ablation& ablation : run.ablations) {
    // The base is played once and each skill adds one variant over the same pairs, so a base of
    // 8000 matches with 6 skills counts as 8000 * 7 = 56000.
    played += totalMatches(ablation.base) * (1 + ablation.skills.size());
  }
  // The casts are needed because uint64_t is unsigned long on some platforms, while %llu expects
  // unsigned long long.
  appendf(out, "seed %llu, %llu matches per pair, %llu played\n", (unsigned long long)run.seed,
          (unsigned long long)run.matches, (unsigned long long)played);
  out += std::string("worth: the entry's win rate with the skill less without it, in points, ") +
         "on the same matches\n" + kPairedNote;
  for (const Ablation& ablation : run.ablations) {
    const RateInterval rate = baseRateOf(ablation);
    appendf(out, "\nentry %llu %s against every other entry, both sides: ",
            (unsigned long long)ablation.entry, ablation.name.c_str());
    appendf(out, "win rate %.1f %% [%.1f, %.1f] with its whole list (%llu of %llu)\n",
            percent(rate.rate), percent(rate.low), percent(rate.high),
            (unsigned long long)rate.successes, (unsigned long long)rate.trials);
    out += "skill  without    worth  95 % interval      uses/match  name\n";
    for (const SkillWorth& w : skillWorths(ablation)) {
      out += w.ablation->shortname;
      // The variant is the version that lacks the skill, so its rate is the one for the column
      // headed "without".
      appendf(out, "     %6.1f %%  ", percent(w.without.variantRate));
      // Worth is the rate with the skill less the rate without it: 52.0 % with and 47.5 % without
      // give +4.5. This is the reverse of a change from base to variant, but the mark can be
      // shared, because an interval that excludes 0 still does so when its signs are turned.
      appendChange(out, w.worth, w.low, w.high, w.without.significant);
      // A rare skill with 0.004 uses a match would print as 0.00, so one that was never used is
      // told apart by words, in a field of the same width.
      if (w.neverUsed) {
        appendf(out, "  %10s  ", "never used");
      } else {
        appendf(out, "  %10.2f  ", w.usesPerMatch);
      }
      out += w.ablation->name + "\n";
    }
    for (const std::string& token : ablation.tokensNamingNoSkill) {
      out += token + " names no skill of the catalogue: nothing to take out\n";
    }
  }
  return out;
}

std::string comparisonTable(const ComparisonRun& run) {
  std::string out;
  // The base's total serves for both versions, since the new one plays the same matches.
  const uint64_t played = totalMatches(run.base);
  appendf(out, "seed %llu, %llu matches per pair, %llu played on each version\n",
          (unsigned long long)run.seed, (unsigned long long)run.matches,
          (unsigned long long)played);
  out += "base " + run.baseFolder + ": catalogue " + run.base.catalogueSha256 + ", roster " +
         run.base.rosterSha256 + "\n";
  out += "new  " + run.newFolder + ": catalogue " + run.changed.tournament.catalogueSha256 +
         ", roster " + run.changed.tournament.rosterSha256 + "\n";
  for (const NamedEntry& entry : run.onlyInBase) {
    appendf(out, "only in the base: entry %llu %s (not played)\n", (unsigned long long)entry.entry,
            entry.name.c_str());
  }
  for (const NamedEntry& entry : run.onlyInNew) {
    appendf(out, "only in the new version: entry %llu %s (not played)\n",
            (unsigned long long)entry.entry, entry.name.c_str());
  }
  out += kPairedNote;

  out += "\nentries: win rate against every other entry, both sides\n";
  out += "entry    new   before    after   change  95 % interval     name\n";
  for (const EntryChange& c : entryChanges(run)) {
    appendf(out, "%5llu  %5llu  %5.1f %%  %5.1f %%  ", (unsigned long long)c.counts->entry,
            (unsigned long long)c.counts->variantEntry, percent(c.change.baseRate),
            percent(c.change.variantRate));
    appendChange(out, c.change.difference, c.change.low, c.change.high, c.change.significant);
    out += "  " + c.counts->name + "\n";
  }

  out += "\npairs: the first side's win rate against the second (entries by the base's numbers)\n";
  out += "first  second   before    after   change  95 % interval\n";
  // Only the first side's change is printed for each pair. The opposite order of the same two
  // entries is a pair of its own and has its own line.
  for (const PairChange& c : pairChanges(run)) {
    appendf(out, "%5llu  %6llu  %5.1f %%  %5.1f %%  ", (unsigned long long)c.counts->first,
            (unsigned long long)c.counts->second, percent(c.first.baseRate),
            percent(c.first.variantRate));
    appendChange(out, c.first.difference, c.first.low, c.first.high, c.first.significant);
    out += "\n";
  }

  out += "\nmoved most:\n";
  for (const EntryChange& c : largestEntryChanges(run, kMovedMost)) {
    appendf(out, "  entry %llu %s: %.1f %% -> %.1f %% (", (unsigned long long)c.counts->entry,
            c.counts->name.c_str(), percent(c.change.baseRate), percent(c.change.variantRate));
    // The change ends in its star or space, so the mark stands inside the closing bracket.
    appendChange(out, c.change.difference, c.change.low, c.change.high, c.change.significant);
    out += ")\n";
  }
  for (const PairChange& c : largestPairChanges(run, kMovedMost)) {
    appendf(out, "  pair %llu,%llu: %.1f %% -> %.1f %% (", (unsigned long long)c.counts->first,
            (unsigned long long)c.counts->second, percent(c.first.baseRate),
            percent(c.first.variantRate));
    appendChange(out, c.first.difference, c.first.low, c.first.high, c.first.significant);
    out += ")\n";
  }
  return out;
}
