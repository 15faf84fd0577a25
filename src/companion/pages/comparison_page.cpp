/*
 * Turns a finished ComparisonRun into one HTML string, appended piece by piece to a single stream,
 * so the order of the calls is the order of the page. renderComparisonPage writes the head and
 * hands the stream to writeFacts and writeMovedMost, then builds the entry table and the pair
 * table itself. Both tables get their before, after and change cells from writeChangeCells, and
 * the pair table adds replay examples looked up in each version's own tournament. Names, folders,
 * digests and the source go through text() before they reach the stream; numbers and fixed markup
 * are written directly.
 */
#include "companion/pages/comparison_page.h"

#include <sstream>

#include "companion/pages/change_style.h"
#include "companion/pages/example_matches.h"
#include "companion/pages/html_text.h"
#include "companion/pages/page_parts.h"
#include "companion/pages/page_style.h"
#include "companion/variants/variants_table.h"

namespace {

std::string text(std::string_view raw) { return escapeHtml(raw); }

// A folder as a shell word: as it is when it holds nothing the shell reads,
// else in single quotes.
std::string shellWord(const std::string& word) {
  // An empty word starts as not plain and so comes out as '', which the shell still reads as one
  // argument; unquoted, it would vanish from the command.
  bool plain = !word.empty();
  for (const char c : word) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '/' || c == '_' || c == '-';
    plain = plain && safe;
  }
  if (plain) return word;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the word closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The order of the two numbers counts: 1,2 does not find the pair 2,1. The result points into
// t.pairs, so it holds only while the tournament lives unchanged, and is null when the pair is
// absent.
const PairTotals* pairOf(const Tournament& t, uint64_t first, uint64_t second) {
  for (const PairTotals& pair : t.pairs) {
    if (pair.first == first && pair.second == second) return &pair;
  }
  return nullptr;
}

// Writes nothing for a null pair and skips each kind without an example, so a cell may stay empty.
// The folder is quoted for the shell first and escaped for HTML second: the browser undoes the
// escaping, and the copied command keeps its quotes.
void writeExamples(std::ostringstream& out, const char* version, const std::string& folder,
                   const PairTotals* pair) {
  if (pair == nullptr) return;
  for (size_t k = 0; k < kExampleKinds; ++k) {
    if (!pair->examples[k]) continue;
    const ExampleMatch& example = *pair->examples[k];
    out << "<div class=\"example\" data-version=\"" << version << "\" data-kind=\""
        << kExampleKeys[k] << "\">" << version << ", "
        << exampleText(k, example, *pair, text(shellWord(folder))) << "</div>";
  }
}

// A change's cells: before, after, the change with its interval, coloured.
void writeChangeCells(std::ostringstream& out, const PairedDifference& d) {
  // Always three cells, which the table headers count on. data-change carries the difference
  // through fixedText with 6, apart from the text in points that the reader sees.
  out << "<td class=\"rate\">" << percentText(d.baseRate) << "</td><td class=\"rate\">"
      << percentText(d.variantRate) << "</td><td class=\"change\" data-change=\""
      << fixedText(d.difference, 6)
      << "\" style=\"color:" << changeColour(d.difference, d.significant)
      << ";background:" << changeTint(d.difference, d.significant) << "\">"
      << changeText(d.difference, d.low, d.high)
      << (d.significant ? "<span class=\"mark\">*</span>" : "") << "</td>";
}

void writeFacts(std::ostringstream& out, const ComparisonRun& run, const std::string& source) {
  out << "<dl class=\"facts\">\n<dt>File</dt><dd>" << text(source)
      << "</dd>\n<dt>Seed</dt><dd id=\"seed\">" << run.seed
      << "</dd>\n<dt>Matches per pair</dt><dd id=\"matches\">" << run.matches << "</dd>\n";
  // The folder and tournament are references into run, so nothing is copied. The id is also the
  // prefix of the element ids, giving base-folder and new-folder.
  const struct {
    const char* id;
    const char* label;
    const std::string& folder;
    const Tournament& t;
  } versions[] = {{"base", "Base", run.baseFolder, run.base},
                  {"new", "New", run.newFolder, run.changed.tournament}};
  for (const auto& v : versions) {
    out << "<dt>" << v.label << "</dt><dd id=\"" << v.id << "-folder\">" << text(v.folder)
        << "</dd>\n<dt>" << v.label << " catalogue SHA-256</dt><dd><code id=\"" << v.id
        << "-catalogue-sha256\">" << text(v.t.catalogueSha256) << "</code></dd>\n<dt>" << v.label
        << " roster SHA-256</dt><dd><code id=\"" << v.id << "-roster-sha256\">"
        << text(v.t.rosterSha256) << "</code></dd>\n";
  }
  out << "</dl>\n";
  for (const NamedEntry& entry : run.onlyInBase) {
    out << "<p class=\"only-in-base\" data-entry=\"" << entry.entry << "\">Only in the base: entry "
        << entry.entry << " " << text(entry.name) << " (not played)</p>\n";
  }
  for (const NamedEntry& entry : run.onlyInNew) {
    out << "<p class=\"only-in-new\" data-entry=\"" << entry.entry
        << "\">Only in the new version: entry " << entry.entry << " " << text(entry.name)
        << " (not played)</p>\n";
  }
}

// Entries and pairs are two separate selections, each asked for with kMovedMost, so the list is
// not one ranking across both.
void writeMovedMost(std::ostringstream& out, const ComparisonRun& run) {
  out << "<ul id=\"moved-most\">\n";
  for (const EntryChange& c : largestEntryChanges(run, kMovedMost)) {
    out << "<li data-entry=\"" << c.counts->entry << "\">entry " << c.counts->entry << " "
        << text(c.counts->name) << ": " << percentText(c.change.baseRate) << " &rarr; "
        << percentText(c.change.variantRate) << " ("
        << changeText(c.change.difference, c.change.low, c.change.high)
        << (c.change.significant ? " *" : "") << ")</li>\n";
  }
  // A pair's line shows the first side's change alone; the second side's stands in the pair table.
  for (const PairChange& c : largestPairChanges(run, kMovedMost)) {
    out << "<li data-pair=\"" << c.counts->first << "," << c.counts->second << "\">pair "
        << c.counts->first << "," << c.counts->second
        << ", the first side: " << percentText(c.first.baseRate) << " &rarr; "
        << percentText(c.first.variantRate) << " ("
        << changeText(c.first.difference, c.first.low, c.first.high)
        << (c.first.significant ? " *" : "") << ")</li>\n";
  }
  out << "</ul>\n";
}

}  // namespace

std::string renderComparisonPage(const ComparisonRun& run, const std::string& source) {
  std::ostringstream out;
  // The title is passed as HTML, since it holds an entity; that is why the source is escaped on
  // its own here.
  out << pageHead("Comparison " + std::to_string(run.seed) + " &mdash; " + text(source),
                  std::string(kPageStyle) + kTableStyle + kFiguresStyle, false)
      << "<body>\n<h1>" << text(run.baseFolder) << " against " << text(run.newFolder) << "</h1>\n";
  writeFacts(out, run, source);
  out << "<p>Both versions play the same matches (pairs, sides and seeds); each change comes "
         "with the 95 % interval of the paired difference, in points, and is marked * and "
         "coloured where the interval excludes 0. Entries are matched by name.</p>\n"
         "<h2>What moved most</h2>\n";
  writeMovedMost(out, run);

  out << "<h2>Entries: win rate against every other entry, both sides</h2>\n<table "
         "id=\"entry-changes\">\n<thead><tr><th>entry</th><th>new entry</th><th "
         "class=\"text\">name</th><th>before</th><th>after</th><th>change [95 %]</th></tr>"
         "</thead>\n<tbody>\n";
  for (const EntryChange& c : entryChanges(run)) {
    out << "<tr data-entry=\"" << c.counts->entry << "\""
        << (c.change.significant ? " class=\"significant\"" : "") << "><td>" << c.counts->entry
        << "</td><td>" << c.counts->variantEntry << "</td><td class=\"text\">"
        << text(c.counts->name) << "</td>";
    writeChangeCells(out, c.change);
    out << "</tr>\n";
  }
  out << "</tbody></table>\n";

  out << "<h2>Pairs: the first side's win rate against the second, and the second's</h2>\n"
         "<p>Entries by the base's numbers; the new version's replays use the new roster's.</p>\n"
         "<table id=\"pair-changes\">\n<thead><tr><th>first</th><th>second</th><th>first side "
         "before</th><th>after</th><th>change [95 %]</th><th>second side before</th><th>after"
         "</th><th>change [95 %]</th><th class=\"text\">example matches</th></tr></thead>\n"
         "<tbody>\n";
  for (const PairChange& c : pairChanges(run)) {
    // One significant side marks the whole row, and the style sheet then sets both change cells in
    // bold. Colour and star stay with each cell: if just the first side is significant, the second
    // is bold but grey and without a star.
    const bool significant = c.first.significant || c.second.significant;
    out << "<tr data-pair=\"" << c.counts->first << "," << c.counts->second << "\""
        << (significant ? " class=\"significant\"" : "") << "><td>" << c.counts->first
        << "</td><td>" << c.counts->second << "</td>";
    // Two calls give six cells, which with the two numbers and the examples fill the nine columns
    // of the header.
    writeChangeCells(out, c.first);
    writeChangeCells(out, c.second);
    out << "<td class=\"text\">";
    writeExamples(out, "base", run.baseFolder, pairOf(run.base, c.counts->first, c.counts->second));
    // The new tournament is searched by the new roster's numbers, because entries are matched by
    // name and may be numbered differently there; the base's numbers could find another pair or
    // none.
    writeExamples(out, "new", run.newFolder,
                  pairOf(run.changed.tournament, c.counts->variantFirst, c.counts->variantSecond));
    out << "</td></tr>\n";
  }
  out << "</tbody></table>\n</body>\n</html>\n";
  return out.str();
}
