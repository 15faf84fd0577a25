/*
 * Turns a finished tournament into one CSV text. The header and each row are built from the same
 * list of entries, so the two loops over t.entries must keep the same order and the fixed cells
 * must match the 13 fixed headings. Rows follow the ranking while the "against" columns follow
 * t.entries; the cells between come from the pair index.
 */
#include "companion/commands/tournament_csv.h"

#include <vector>

#include "companion/output/csv_table.h"
#include "companion/tournament/tournament_summary.h"

std::string tournamentCsv(const Tournament& t) {
  std::vector<std::string> header = {"rank",
                                     "entry",
                                     "name",
                                     "matches",
                                     "wins",
                                     "losses",
                                     "double_knockouts",
                                     "undecided",
                                     "win_rate",
                                     "win_rate_low",
                                     "win_rate_high",
                                     "as_first",
                                     "as_second"};
  for (const EntryTotals& column : t.entries) {
    header.push_back("against " + std::to_string(column.entry));
  }
  CsvTable table(std::move(header));
  const PairIndex pairs(t);
  const std::vector<RankedEntry> ranked = rankEntries(t);
  // The rank is the position in the ranking, so entries that tie still get different numbers.
  for (size_t i = 0; i < ranked.size(); ++i) {
    const RankedEntry& r = ranked[i];
    const EntryTotals& e = *r.totals;
    std::vector<std::string> row = {std::to_string(i + 1),
                                    std::to_string(e.entry),
                                    e.name,
                                    std::to_string(e.matches),
                                    std::to_string(e.wins),
                                    std::to_string(e.losses),
                                    std::to_string(e.doubleKnockouts),
                                    std::to_string(e.undecided),
                                    csvFraction(r.overall.rate),
                                    csvFraction(r.overall.low),
                                    csvFraction(r.overall.high),
                                    csvFraction(r.asFirst.rate),
                                    csvFraction(r.asSecond.rate)};
    // Four entries give 13 + 4 = 17 cells. If entries 1, 2, 3 rank as 3, 1, 2, the first row has
    // its empty cell in the third "against" column, so the empty cells need not form a diagonal.
    for (const EntryTotals& column : t.entries) {
      row.push_back(column.entry == e.entry
                        ? std::string()
                        : csvFraction(rateAgainst(pairs, e.entry, column.entry).rate));
    }
    table.addRow(std::move(row));
  }
  return table.text();
}
