/*
 * Lays out a finished tournament as plain text: a heading line, the ranking, a square matrix of
 * win rates and the skill figures by holder. Rates and intervals come from the summary functions;
 * only the count of bounded matches is added up here. Every part appends to one string, so the
 * order of the statements is the order on the page.
 */
#include "companion/tournament/tournament_table.h"

#include "companion/output/formatted_text.h"
#include "companion/tournament/tournament_summary.h"

std::string tournamentTable(const Tournament& t) {
  std::string out;
  uint64_t bounded = 0;
  for (const PairTotals& pair : t.pairs) bounded += pair.boundedMatches;
  appendf(out, "seed %llu, %llu matches per pair, %llu played", (unsigned long long)t.seed,
          (unsigned long long)t.matches, (unsigned long long)totalMatches(t));
  if (t.shard) out += ", shard " + *t.shard;
  if (bounded > 0) appendf(out, ", %llu stopped by a bound", (unsigned long long)bounded);
  out += "\n\n";

  out +=
      "rank  entry    wins  losses  double KO  undecided  win rate  95 % interval   "
      "as first  as second  name\n";
  const std::vector<RankedEntry> ranked = rankEntries(t);
  for (size_t i = 0; i < ranked.size(); ++i) {
    const RankedEntry& r = ranked[i];
    const EntryTotals& e = *r.totals;
    appendf(
        out,
        "%4zu  %5llu  %6llu  %6llu  %9llu  %9llu  %6.1f %%  %5.1f - %5.1f %%  %6.1f %%  %7.1f %%  ",
        i + 1, (unsigned long long)e.entry, (unsigned long long)e.wins,
        (unsigned long long)e.losses, (unsigned long long)e.doubleKnockouts,
        (unsigned long long)e.undecided, percent(r.overall.rate), percent(r.overall.low),
        percent(r.overall.high), percent(r.asFirst.rate), percent(r.asSecond.rate));
    // The name comes last and unpadded, so its length shifts no column.
    out += e.name + "\n";
  }

  // Built once before the loops: n entries ask for n * (n - 1) cells, 90 for 10 entries.
  const PairIndex pairs(t);
  out += "\nwin rate of the row against the column (%, both orders)\n";
  appendf(out, "%5s", "");
  for (const EntryTotals& column : t.entries)
    appendf(out, " %6llu", (unsigned long long)column.entry);
  out += "\n";
  // Rows and columns both follow t.entries, not the ranking, so the diagonal runs straight.
  for (const EntryTotals& row : t.entries) {
    appendf(out, "%5llu", (unsigned long long)row.entry);
    for (const EntryTotals& column : t.entries) {
      // An entry has no pair with itself, so the diagonal gets a dash in place of a rate.
      if (row.entry == column.entry) {
        appendf(out, " %6s", "-");
      } else {
        appendf(out, " %6.1f", percent(rateAgainst(pairs, row.entry, column.entry).rate));
      }
    }
    out += "\n";
  }

  out += "\nskills by holder (uses per match of the entry, damage and cure per use)\n";
  out += std::string(kWinRateWhenUsedMeaning) + "\n";
  out += "entry  uses/match  damage/use  cure/use  win rate when used  skill\n";
  for (const EntrySkillSummary& f : entrySkillSummaries(t)) {
    appendf(out, "%5llu  %10.2f  %10.2f  %8.2f  %6.1f %% %4.1f-%5.1f  ",
            (unsigned long long)f.totals->entry, f.usesPerMatch, f.damagePerUse, f.curePerUse,
            percent(f.winsWhenUsed.rate), percent(f.winsWhenUsed.low),
            percent(f.winsWhenUsed.high));
    if (f.skill != nullptr) out += f.skill->shortname + " " + f.skill->name;
    // With no uses the per-use figures have nothing to divide by, so the row says so.
    out += f.totals->uses == 0 ? " (never used)\n" : "\n";
  }
  return out;
}
