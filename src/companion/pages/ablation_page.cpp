/*
 * Renders an ablation run as one HTML page, built up in a single string stream. For each ablated
 * entry the skill worths are worked out once and handed to both the chart and the table, so the
 * two show the same figures; the example matches come from the entry's base round instead. Worths
 * and interval ends are fractions here, 0.01 being one point, and are turned into points only when
 * written as text. Names and other outside text go through escapeHtml before they reach the
 * stream.
 */
#include "companion/pages/ablation_page.h"

#include <algorithm>
#include <sstream>

#include "companion/pages/change_style.h"
#include "companion/pages/example_matches.h"
#include "companion/pages/html_text.h"
#include "companion/pages/page_parts.h"
#include "companion/pages/page_style.h"
#include "companion/tournament/tournament.h"

namespace {

std::string text(std::string_view raw) { return escapeHtml(raw); }

// The chart's geometry, in pixels.
constexpr int kChartWidth = 760;
// The labels take the left 170 pixels and 20 stay free on the right, which leaves 570 for the
// bars.
constexpr int kLabelWidth = 170;
constexpr int kRowHeight = 26;
constexpr int kBarHeight = 14;
constexpr int kAxisHeight = 24;

// One bar a skill, from 0 to its worth, with a whisker over its interval;
// the axis spans every interval and 0.
void writeChart(std::ostringstream& out, const Ablation& ablation,
                const std::vector<SkillWorth>& worths) {
  // Starting both ends at 0 keeps the zero line inside the axis even when every interval lies on
  // one side of it.
  double low = 0, high = 0;
  for (const SkillWorth& w : worths) {
    low = std::min(low, w.low);
    high = std::max(high, w.high);
  }
  // The axis covers at least one point. Without this an empty list, or intervals that are all 0,
  // would make span 0 and x would divide by it.
  if (high - low < 0.01) high = low + 0.01;
  // A twentieth of the range is added at each end so that whiskers don't touch the plot's edge.
  // For -0.02 to 0.08 the span is 0.11 and the start -0.025.
  const double span = (high - low) * 1.1;
  const double start = low - (high - low) * 0.05;
  const int plot = kChartWidth - kLabelWidth - 20;
  // Maps a fraction to a whole pixel, the 0.5 rounding to the nearest. With that span and start, 0
  // falls at 170 + 130 = 300 and 0.08 at 170 + 544 = 714.
  const auto x = [&](double value) {
    return kLabelWidth + static_cast<int>((value - start) / span * plot + 0.5);
  };
  // The axis labels stand above the first row, and 8 pixels stay free below the last: three skills
  // need 24 + 3 * 26 + 8 = 110.
  const int height = kAxisHeight + static_cast<int>(worths.size()) * kRowHeight + 8;
  out << "<svg class=\"worth-chart\" id=\"chart-" << ablation.entry << "\" width=\"" << kChartWidth
      << "\" height=\"" << height << "\" viewBox=\"0 0 " << kChartWidth << " " << height
      << "\" role=\"img\" aria-label=\"worth of each skill\">\n";
  const int zero = x(0);
  out << "<line x1=\"" << zero << "\" y1=\"4\" x2=\"" << zero << "\" y2=\"" << height - 4
      << "\" stroke=\"#444\" stroke-width=\"1\"/>\n<text x=\"" << zero + 3
      << "\" y=\"14\">0</text>\n<text x=\"" << x(low) << "\" y=\"14\">" << signedPoints(low)
      << "</text>\n<text x=\"" << x(high) - 30 << "\" y=\"14\">" << signedPoints(high)
      << "</text>\n";
  for (size_t i = 0; i < worths.size(); ++i) {
    const SkillWorth& w = worths[i];
    const int top = kAxisHeight + static_cast<int>(i) * kRowHeight;
    // An SVG rect can't have a negative width, so a negative worth starts its bar at the worth and
    // ends it at the zero line.
    const int left = std::min(x(0), x(w.worth));
    // A worth that rounds to the zero line's pixel still gets a bar one pixel wide, so that its
    // colour can be seen.
    const int width = std::max(1, std::abs(x(w.worth) - x(0)));
    // The whisker runs through the middle of the bar, not of the row, which is 12 pixels taller.
    const int middle = top + kBarHeight / 2;
    out << "<text x=\"4\" y=\"" << middle + 4 << "\">" << text(w.ablation->shortname) << " "
        << text(w.ablation->name) << "</text>\n<rect class=\"worth\" data-skill=\""
        << w.ablation->skill << "\" data-worth=\"" << fixedText(w.worth, 6) << "\" data-low=\""
        << fixedText(w.low, 6) << "\" data-high=\"" << fixedText(w.high, 6) << "\" x=\"" << left
        << "\" y=\"" << top << "\" width=\"" << width << "\" height=\"" << kBarHeight
        << "\" fill=\"" << changeColour(w.worth, w.without.significant) << "\"/>\n<line x1=\""
        << x(w.low) << "\" y1=\"" << middle << "\" x2=\"" << x(w.high) << "\" y2=\"" << middle
        << "\" stroke=\"#222\" stroke-width=\"2\"/>\n";
    // The short upright caps at both ends of the whisker, drawn after the bar because SVG paints
    // later elements on top.
    for (const double end : {w.low, w.high}) {
      out << "<line x1=\"" << x(end) << "\" y1=\"" << top + 2 << "\" x2=\"" << x(end) << "\" y2=\""
          << top + kBarHeight - 2 << "\" stroke=\"#222\" stroke-width=\"2\"/>\n";
    }
  }
  out << "</svg>\n";
}

void writeTable(std::ostringstream& out, const Ablation& ablation,
                const std::vector<SkillWorth>& worths) {
  out << "<table class=\"worths\" id=\"worths-" << ablation.entry
      << "\">\n<thead><tr><th class=\"text\">skill</th><th class=\"text\">name</th>"
         "<th>win rate without it</th><th>worth [95 % paired interval], points</th>"
         "<th>uses per match</th></tr></thead>\n<tbody>\n";
  for (const SkillWorth& w : worths) {
    std::string classes = w.without.significant ? "significant" : "";
    // The separating space is added only after another class, so that the attribute is either well
    // formed or, with no class at all, left out below.
    if (w.neverUsed) classes += classes.empty() ? "never-used" : " never-used";
    out << "<tr data-skill=\"" << w.ablation->skill << "\""
        << (classes.empty() ? "" : " class=\"" + classes + "\"") << "><td class=\"text\">"
        << text(w.ablation->shortname) << "</td><td class=\"text\">" << text(w.ablation->name)
        << "</td><td class=\"rate\">" << percentText(w.without.variantRate)
        << "</td><td class=\"change\" style=\"background:"
        << changeTint(w.worth, w.without.significant) << "\">" << changeText(w.worth, w.low, w.high)
        << (w.without.significant ? "<span class=\"mark\">*</span>" : "") << "</td><td>"
        << (w.neverUsed ? std::string("never used") : fixedText(w.usesPerMatch, 2))
        << "</td></tr>\n";
  }
  out << "</tbody></table>\n";
}

// The entry's pairs with its whole list, each with the commands that replay
// its example matches (run where the files are).
void writeExamples(std::ostringstream& out, const Ablation& ablation) {
  out << "<details class=\"examples\"><summary>Example matches with the whole list</summary>\n"
         "<ul>\n";
  for (const PairTotals& pair : ablation.base.pairs) {
    // A pair need not have a match of each kind; the kinds it lacks are skipped and leave no empty
    // list item.
    for (size_t k = 0; k < kExampleKinds; ++k) {
      if (!pair.examples[k]) continue;
      const ExampleMatch& example = *pair.examples[k];
      out << "<li data-pair=\"" << pair.first << "," << pair.second << "\" data-kind=\""
          << kExampleKeys[k] << "\">pair " << pair.first << "," << pair.second << ", "
          << exampleText(k, example, pair) << "</li>\n";
    }
  }
  out << "</ul></details>\n";
}

}  // namespace

std::string renderAblationPage(const AblationRun& run, const std::string& source) {
  std::ostringstream out;
  // The title is handed over as markup, with an entity in it, so the source has to be escaped
  // beforehand.
  out << pageHead("Ablation " + std::to_string(run.seed) + " &mdash; " + text(source),
                  std::string(kPageStyle) + kTableStyle + kFiguresStyle, false)
      << "<body data-ablations=\"" << run.ablations.size()
      << "\">\n<h1>What each skill is worth</h1>\n<dl class=\"facts\">\n<dt>File</dt><dd>"
      << text(source) << "</dd>\n<dt>Seed</dt><dd id=\"seed\">" << run.seed
      << "</dd>\n<dt>Matches per pair</dt><dd id=\"matches\">" << run.matches << "</dd>\n"
      << filesFacts(run.catalogueSha256, run.rosterSha256) << "</dl>\n"
      << "<p>Each entry plays every other entry, both sides, with its whole list and again "
         "without each skill, on the same matches (pairs, sides and seeds). A skill's worth is "
         "the entry's win rate with it less without it, in points, with the 95 % interval of "
         "the paired difference; a bar is green or red where the interval excludes 0 "
         "(marked *), grey where the change is within the noise.</p>\n";
  for (const Ablation& ablation : run.ablations) {
    const RateInterval rate = baseRateOf(ablation);
    const std::vector<SkillWorth> worths = skillWorths(ablation);
    out << "<section class=\"ablation\" data-entry=\"" << ablation.entry << "\">\n<h2>Entry "
        << ablation.entry << " " << text(ablation.name) << "</h2>\n<p class=\"base-rate\">Win rate "
        << "with its whole list: " << intervalText(rate) << " (" << rate.successes << " of "
        << rate.trials << ")</p>\n";
    writeChart(out, ablation, worths);
    writeTable(out, ablation, worths);
    writeExamples(out, ablation);
    // These tokens matched no skill, so they have no row in the chart or table; naming them here
    // keeps them from vanishing silently.
    for (const std::string& token : ablation.tokensNamingNoSkill) {
      out << "<p class=\"no-skill\">" << text(token)
          << " names no skill of the catalogue: nothing to take out.</p>\n";
    }
    out << "</section>\n";
  }
  out << "</body>\n</html>\n";
  return out.str();
}
