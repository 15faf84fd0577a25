/*
 * Lays out a Tournament as one HTML page: facts, ranking, two heat maps, the pairs with their
 * example matches, and two tables of skills. renderTournamentPage calls the write functions in
 * page order, and each appends its section to the same stream. Ranking and skill tables take their
 * figures from the summary functions, while the heat maps look their cells up in a shared
 * PairIndex. The skill tables carry their sort keys and values as attributes, which the script at
 * the page's end reads when a heading is clicked, so headings, cells and script have to agree.
 */
#include "companion/pages/tournament_page.h"

#include <sstream>

#include "companion/pages/example_matches.h"
#include "companion/pages/heat_scale.h"
#include "companion/pages/html_text.h"
#include "companion/pages/page_numbers.h"
#include "companion/pages/page_parts.h"
#include "companion/pages/page_style.h"
#include "companion/tournament/tournament_summary.h"

namespace {

std::string text(std::string_view raw) { return escapeHtml(raw); }

// On a narrow screen the page keeps to its width: each table scrolls within
// its own box, and the facts stand one under the other.
const char* kStyle = R"(table.heat td{width:4.5em;text-align:center}
.heat-key{margin:.6em 0;width:max-content;max-width:100%}
.heat-key .key-bar{display:flex}
.heat-key .key-bar span{width:1.8em;height:1.2em}
.heat-key .key-labels{display:grid;grid-template-columns:1fr 1fr 1fr;font-size:.85em}
.heat-key .key-labels span:nth-child(2){text-align:center}
.heat-key .key-labels span:nth-child(3){text-align:right}
.heat-key figcaption{font-size:.85em;color:#555;max-width:22em}
table.sortable th{cursor:pointer;background:#f2f2f2}
table.sortable th[data-sorted]{background:#dde6f5}
div.example{white-space:nowrap} tr.never-used{color:#888}
dl.facts dt{font-weight:bold;float:left;width:11em;clear:left} dl.facts dd{margin-left:12em}
@media (max-width:600px){body{margin:.6em} dl.facts dt{float:none;width:auto} dl.facts dd{margin:0 0 .4em}}
)";

// Sorts a table by the column whose heading is clicked, by each cell's
// data-value (numbers as numbers); a second click reverses the order. An
// address ending in #sort=KEY opens the page sorted by that column,
// highest first.
const char* kScript = R"(
(function(){
  document.querySelectorAll('table.sortable').forEach(function(table){
    var heads=table.querySelectorAll('th');
    function sortBy(th,column,down){
      heads.forEach(function(h){h.removeAttribute('data-sorted');});
      th.setAttribute('data-sorted',down?'descending':'ascending');
      var body=table.tBodies[0];
      var rows=Array.prototype.slice.call(body.rows);
      var numeric=th.hasAttribute('data-numeric');
      rows.sort(function(a,b){
        var x=a.cells[column].getAttribute('data-value'), y=b.cells[column].getAttribute('data-value');
        var c=numeric?(parseFloat(x)-parseFloat(y)):(x<y?-1:x>y?1:0);
        return down?-c:c;
      });
      rows.forEach(function(r){body.appendChild(r);});
    }
    var wanted=/^#sort=([a-z-]+)$/.exec(location.hash);
    heads.forEach(function(th,column){
      th.addEventListener('click',function(){sortBy(th,column,th.getAttribute('data-sorted')!=='descending');});
      if(wanted&&th.getAttribute('data-key')===wanted[1]) sortBy(th,column,true);
    });
  });
})();
)";

void writeFacts(std::ostringstream& out, const Tournament& t, const std::string& source) {
  out << "<dl class=\"facts\">\n<dt>File</dt><dd>" << text(source)
      << "</dd>\n<dt>Seed</dt><dd id=\"seed\">" << t.seed
      << "</dd>\n<dt>Matches per pair</dt><dd id=\"matches\">" << t.matches
      << "</dd>\n<dt>Matches in all</dt><dd id=\"total-matches\">" << totalMatches(t) << "</dd>\n"
      << filesFacts(t.catalogueSha256, t.rosterSha256);
  // The row exists only for a tournament that names its shard; the heading in renderTournamentPage
  // depends on the same field.
  if (t.shard) out << "<dt>Shard</dt><dd id=\"shard\">" << text(*t.shard) << "</dd>\n";
  out << "</dl>\n";
}

void writeRanking(std::ostringstream& out, const Tournament& t) {
  out << "<div class=\"scroll\">\n<table "
         "id=\"ranking\">\n<thead><tr><th>rank</th><th>entry</th><th "
         "class=\"text\">name</th>"
         "<th>matches</th><th>wins</th><th>losses</th><th>double knock-outs</th><th>undecided</th>"
         "<th>ahead on points</th><th>win rate [95 % interval]</th><th>as first side</th>"
         "<th>as second side</th></tr></thead>\n<tbody>\n";
  // The rank is merely the place in rankEntries' order, so entries with equal rates still get
  // different numbers.
  int rank = 0;
  for (const RankedEntry& r : rankEntries(t)) {
    const EntryTotals& e = *r.totals;
    // The row's attributes hold the overall rate and its bounds to six decimals, apart from the
    // text form in the cells. Only the overall figures are given this way, not those by side.
    out << "<tr data-entry=\"" << e.entry << "\" data-rate=\"" << fixedText(r.overall.rate, 6)
        << "\" data-low=\"" << fixedText(r.overall.low, 6) << "\" data-high=\""
        << fixedText(r.overall.high, 6) << "\"><td>" << ++rank << "</td><td>" << e.entry
        << "</td><td class=\"text\">" << text(e.name) << "</td><td>" << e.matches << "</td><td>"
        << e.wins << "</td><td>" << e.losses << "</td><td>" << e.doubleKnockouts << "</td><td>"
        << e.undecided << "</td><td>" << e.aheadOnPoints << "</td><td>" << intervalText(r.overall)
        << "</td><td>" << intervalText(r.asFirst) << "</td><td>" << intervalText(r.asSecond)
        << "</td></tr>\n";
  }
  out << "</tbody></table>\n</div>\n";
}

// asFirst: the row's entry plays first; otherwise it plays second, and the
// cell reads the pair (column, row).
void writeHeatMap(std::ostringstream& out, const Tournament& t, const PairIndex& pairs,
                  bool asFirst) {
  out << "<div class=\"scroll\">\n<table class=\"heat\" id=\"heat-"
      << (asFirst ? "first" : "second") << "\">\n<tr><th class=\"text\">"
      << (asFirst ? "first \\ second" : "second \\ first") << "</th>";
  for (const EntryTotals& column : t.entries) {
    out << "<th title=\"" << text(column.name) << "\">" << column.entry << "</th>";
  }
  out << "</tr>\n";
  for (const EntryTotals& row : t.entries) {
    out << "<tr><th class=\"text\">" << row.entry << " " << text(row.name) << "</th>";
    for (const EntryTotals& column : t.entries) {
      // The pair is ordered, first side before second. For row 2 and column 5, the first map reads
      // pair (2, 5) and the second map pair (5, 2).
      const PairTotals* pair =
          asFirst ? pairs.find(row.entry, column.entry) : pairs.find(column.entry, row.entry);
      // A pair that was not found or has no matches leaves an empty cell, which still holds the
      // column's place. The test also keeps a zero out of the division below.
      if (pair == nullptr || pair->matches == 0) {
        out << "<td class=\"empty\"></td>";
        continue;
      }
      // The row's own wins in either map. A pair's two cells need not add up to 100 %: with 10
      // matches, 6 first wins and 3 second wins, the first map shows 60 % and the second 30 %, the
      // last match having gone to neither side.
      const uint64_t wins = asFirst ? pair->firstWins : pair->secondWins;
      const double rate = static_cast<double>(wins) / static_cast<double>(pair->matches);
      const HeatColour colour = heatColour(rate);
      // The cell shows the rounded percentage, its tooltip the counts behind it, such as 6 of 10,
      // and data-rate the rate to six decimals.
      out << "<td data-row=\"" << row.entry << "\" data-col=\"" << column.entry << "\" data-rate=\""
          << fixedText(rate, 6) << "\" style=\"background:" << cssColour(colour)
          << (needsLightText(colour) ? ";color:#fff" : "") << "\" title=\"" << wins << " of "
          << pair->matches << "\">" << percentText(rate) << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n</div>\n";
}

// The key of the heat maps' colours: a swatch of every class from 0 % to
// 100 %, the ends and the middle labelled.
void writeHeatKey(std::ostringstream& out) {
  out << "<figure class=\"heat-key\" id=\"heat-key\">\n<div class=\"key-bar\">";
  for (int step = 0; step < kHeatClasses; ++step) {
    // Spreads the classes evenly, from 0 at the first to 1 at the last, which needs at least two
    // of them. The swatches are read straight from kHeatScale, while the maps choose theirs
    // through heatColour, so the two must describe the same scale.
    const double rate = static_cast<double>(step) / (kHeatClasses - 1);
    out << "<span data-rate=\"" << fixedText(rate, 1) << "\" title=\"" << percentText(rate)
        << "\" style=\"background:" << cssColour(kHeatScale[step]) << "\"></span>";
  }
  out << "</div>\n<div class=\"key-labels\"><span>0 %</span><span>50 %</span><span>100 "
         "%</span></div>\n<figcaption>The row's win rate against the column: orange below one "
         "half, white at one half, purple above.</figcaption>\n</figure>\n";
}

void writePairs(std::ostringstream& out, const Tournament& t) {
  // Match numbers start at 0, so 100 matches run from 0 to 99. With no matches the upper end is
  // written as 0 rather than counted down below it.
  out << "<p>Match <var>m</var> (0 to " << (t.matches > 0 ? t.matches - 1 : 0)
      << ") of a pair is played with the seed " << t.seed
      << " + <var>m</var> (modulo 2<sup>32</sup>). Each row gives the commands that replay the "
         "pair's first match of each kind it had: the first win of each side, the first double "
         "knock-out, the first undecided match and the first a bound stopped; "
         "<code>battle-lab view</code> shows the log as a page.</p>\n"
         "<div class=\"scroll\">\n<table id=\"pairs\">\n<thead><tr><th>first</th><th>second</th><th>matches</th>"
         "<th>first wins</th><th>second wins</th><th>double knock-outs</th><th>undecided</th>"
         "<th>first ahead</th><th>second ahead</th><th>even</th><th>turns per match</th>"
         "<th>cycle-bound matches</th><th class=\"text\">example matches</th></tr></thead>\n"
         "<tbody>\n";
  for (const PairTotals& p : t.pairs) {
    // The mean length of a match, 0 where the pair has none: 250 turns over 20 matches show as
    // 12.50.
    const double turns =
        p.matches > 0 ? static_cast<double>(p.turnsTotal) / static_cast<double>(p.matches) : 0;
    out << "<tr data-first=\"" << p.first << "\" data-second=\"" << p.second << "\"><td>" << p.first
        << "</td><td>" << p.second << "</td><td>" << p.matches << "</td><td>" << p.firstWins
        << "</td><td>" << p.secondWins << "</td><td>" << p.doubleKnockouts << "</td><td>"
        << p.undecided << "</td><td>" << p.firstAhead << "</td><td>" << p.secondAhead << "</td><td>"
        << p.even << "</td><td>" << fixedText(turns, 2) << "</td><td>" << p.boundedMatches
        << "</td><td class=\"text\">";
    // k stands for the kind of example both in the pair's examples and in kExampleKeys, so the two
    // have to keep the same order. A kind the pair never had is passed over, and the cell stays
    // empty if it had none of them.
    for (size_t k = 0; k < kExampleKinds; ++k) {
      if (!p.examples[k]) continue;
      const ExampleMatch& example = *p.examples[k];
      out << "<div class=\"example\" data-kind=\"" << kExampleKeys[k] << "\" data-match=\""
          << example.match << "\">" << exampleText(k, example, p) << "</div>";
    }
    out << "</td></tr>\n";
  }
  out << "</tbody></table>\n</div>\n";
}

// The headings of the cells useCells writes.
constexpr const char* kUseHeadings =
    "<th data-key=\"uses-per-match\" data-numeric>uses per match</th>"
    "<th data-key=\"damage-per-use\" data-numeric>damage per use</th>"
    "<th data-key=\"cure-per-use\" data-numeric>cure per use</th>";

// A cell of a sortable table: it sorts by the value to six decimals and
// shows it to digits.
std::string sortableCell(double value, int digits) {
  // A value of 1.23456 with 2 digits shows as 1.23 but sorts as 1.234560, so rows that look equal
  // can still be put in order.
  return "<td data-value=\"" + fixedText(value, 6) + "\">" + fixedText(value, digits) + "</td>";
}

// The figures of a skill's uses, in both tables of skills.
std::string useCells(double usesPerMatch, double damagePerUse, double curePerUse) {
  // The order must be that of kUseHeadings, as headings and cells are matched by position alone.
  return sortableCell(usesPerMatch, 3) + sortableCell(damagePerUse, 2) +
         sortableCell(curePerUse, 2);
}

void writeEntrySkills(std::ostringstream& out, const Tournament& t) {
  // The script takes a heading's index as the index of the cell to sort by, so each row below
  // needs one cell for each heading, in the same order. A heading with data-numeric is compared as
  // a number, the others as text.
  out << "<div class=\"scroll\">\n<table id=\"entry-skills\" class=\"sortable\">\n<thead><tr>"
         "<th data-key=\"entry\" data-numeric>entry</th>"
         "<th data-key=\"entry-name\" class=\"text\">name</th>"
         "<th data-key=\"shortname\" class=\"text\">skill</th>"
         "<th data-key=\"skill-name\" class=\"text\">skill name</th>"
      << kUseHeadings
      << "<th data-key=\"matches-used\" data-numeric>matches used</th>"
         "<th data-key=\"win-rate\" data-numeric>win rate when used [95 %]</th>"
         "</tr></thead>\n<tbody>\n";
  for (const EntrySkillSummary& f : entrySkillSummaries(t)) {
    const EntrySkillTotals& h = *f.totals;
    // The entry or the skill may be missing, and its cells are then left blank. The escaped text
    // serves as both attribute and content; the browser undoes the escaping, so the script sorts
    // by the plain name.
    const std::string entryName = f.entry != nullptr ? text(f.entry->name) : "";
    const std::string shortname = f.skill != nullptr ? text(f.skill->shortname) : "";
    const std::string skillName = f.skill != nullptr ? text(f.skill->name) : "";
    // A skill without uses is greyed by its class and says never used in place of a rate. Its
    // data-value still holds a number, so that sorting by the win rate has something to compare.
    out << "<tr data-entry-skill=\"" << h.entry << "," << h.skill << "\""
        << (h.uses == 0 ? " class=\"never-used\"" : "") << "><td data-value=\"" << h.entry << "\">"
        << h.entry << "</td><td class=\"text\" data-value=\"" << entryName << "\">" << entryName
        << "</td><td class=\"text\" data-value=\"" << shortname << "\">" << shortname
        << "</td><td class=\"text\" data-value=\"" << skillName << "\">" << skillName << "</td>"
        << useCells(f.usesPerMatch, f.damagePerUse, f.curePerUse) << "<td data-value=\""
        << h.matchesUsed << "\">" << h.matchesUsed << "</td><td data-value=\""
        << fixedText(f.winsWhenUsed.rate, 6) << "\">"
        << (h.uses == 0 ? std::string("never used") : intervalText(f.winsWhenUsed))
        << "</td></tr>\n";
  }
  out << "</tbody></table>\n</div>\n";
}

void writeSkills(std::ostringstream& out, const Tournament& t) {
  out << "<div class=\"scroll\">\n<table id=\"skills\" class=\"sortable\">\n<thead><tr>"
         "<th data-key=\"skill\" data-numeric>skill</th>"
         "<th data-key=\"shortname\" class=\"text\">shortname</th>"
         "<th data-key=\"name\" class=\"text\">name</th>"
         "<th data-key=\"uses\" data-numeric>uses</th>"
      << kUseHeadings
      << "<th data-key=\"matches-used\" data-numeric>side-matches used</th>"
         "<th data-key=\"win-rate\" data-numeric>win rate when used [95 %]</th>"
         "</tr></thead>\n<tbody>\n";
  // One row for each summary of a skill, with no entry named; writeEntrySkills is where the
  // holders are told apart. Both tables take their middle cells from useCells, so those columns
  // have the same digits in each.
  for (const SkillSummary& f : skillSummaries(t)) {
    const SkillTotals& s = *f.totals;
    // The first cell holds the skill's number and the sort attributes hold plain values, so text
    // and numbers go through the same script as in the table by holder.
    out << "<tr data-skill=\"" << s.skill << "\"><td data-value=\"" << s.skill << "\">" << s.skill
        << "</td><td class=\"text\" data-value=\"" << text(s.shortname) << "\">"
        << text(s.shortname) << "</td><td class=\"text\" data-value=\"" << text(s.name) << "\">"
        << text(s.name) << "</td><td data-value=\"" << s.uses << "\">" << s.uses << "</td>"
        << useCells(f.usesPerMatch, f.damagePerUse, f.curePerUse) << "<td data-value=\""
        << s.matchesUsed << "\">" << s.matchesUsed << "</td><td data-value=\""
        << fixedText(f.winsWhenUsed.rate, 6) << "\">" << intervalText(f.winsWhenUsed)
        << "</td></tr>\n";
  }
  out << "</tbody></table>\n</div>\n";
}

}  // namespace

std::string renderTournamentPage(const Tournament& tournament, const std::string& source) {
  std::ostringstream out;
  // pageHead takes the title as HTML, so the source is escaped here and the dash can be written as
  // an entity. The page's own style comes last, where its rules win over equally specific ones
  // before it.
  out << pageHead("Tournament " + std::to_string(tournament.seed) + " &mdash; " + text(source),
                  std::string(kPageStyle) + kTableStyle + kScrollingTableStyle + kStyle, true)
      << "<body data-entries=\"" << tournament.entries.size() << "\">\n<h1>Tournament"
      << (tournament.shard ? " (shard)" : "") << "</h1>\n";
  writeFacts(out, tournament, source);
  out << "<h2>Ranking</h2>\n";
  writeRanking(out, tournament);
  out << "<h2>Pair matrix: win rate of the row against the column</h2>\n<h3>Row as first "
         "side</h3>\n";
  // Written once, ahead of both maps, since they share the colours.
  writeHeatKey(out);
  // Built once and passed to both maps, which differ only in which side the row takes.
  const PairIndex pairs(tournament);
  writeHeatMap(out, tournament, pairs, true);
  out << "<h3>Row as second side</h3>\n";
  writeHeatMap(out, tournament, pairs, false);
  out << "<h2>Pairs</h2>\n";
  writePairs(out, tournament);
  // The meaning is plain text, so it is escaped like a name; it stands above both tables of skills
  // because each has a win rate when used.
  out << "<h2>Skills (click a heading to sort)</h2>\n<p id=\"win-rate-when-used\">"
      << text(kWinRateWhenUsedMeaning) << "</p>\n";
  writeSkills(out, tournament);
  out << "<h2>Skills by holder</h2>\n<p>Each entry's own figures of the skills it holds (its "
         "list and what it can acquire), per match of the entry: a shortname that several "
         "entries hold is told apart here.</p>\n";
  writeEntrySkills(out, tournament);
  // The script runs as soon as it is read and looks for the tables at once, so it has to come
  // after them; placed in the head it would find none. It goes in unescaped, because browsers do
  // not decode entities inside a script element.
  out << "<script>" << kScript << "</script>\n</body>\n</html>\n";
  return out.str();
}
