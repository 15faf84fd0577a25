/*
 * Renders the figures of a balance search as one HTML page: the facts, a verdict, the chart of the
 * search, the chosen values, and the win rates before and after. Each write function appends its
 * part to the one stream, in the order the page shows them, and computes only positions and
 * wording; the figures come ready in BalanceFigures. Rates are stored as fractions from 0 to 1,
 * while the band, the largest distance and the spread are in points, so each comparison of the two
 * first multiplies by kPercent. The four round robins are matched up by index and must list the
 * same entries in the same order.
 */
#include "companion/pages/balance_page.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "companion/pages/change_style.h"
#include "companion/pages/chart_ticks.h"
#include "companion/pages/html_text.h"
#include "companion/pages/page_parts.h"
#include "companion/pages/page_style.h"

namespace {

std::string text(std::string_view raw) { return escapeHtml(raw); }

// In points, like the band; a rate has to be multiplied by kPercent before it is compared with
// this.
constexpr double kEven = 50;

// The search's chart: matches spent along, points from 50 % up.
constexpr int kSearchWidth = 760;
// Less the margins below, the plot is 760 - 72 - 24 = 664 wide and 300 - 20 - 48 = 232 high.
constexpr int kSearchHeight = 300;
constexpr int kSearchLeft = 72;  // room for the labels at the largest size and the title
constexpr int kSearchRight = 24;
constexpr int kSearchTop = 20;
constexpr int kSearchBottom = 48;
constexpr double kPointRadius = 4;
constexpr double kSquareSide = 7;
// Wide enough to ring a candidate's point, of radius 4, without covering it.
constexpr double kBestRadius = 10;

// The win-rate charts: one row an entry, the rate before above the rate
// after. Drawn at a phone's width, two of them side by side on a desktop.
constexpr int kRatesWidth = 380;
constexpr int kRatesLeft = 36;  // an entry's number
constexpr int kRatesRight = 14;
constexpr int kRatesTop = 8;
constexpr int kRatesRow = 30;
constexpr int kRatesBottom = 40;
// The two marks of a row lie 12 pixels apart. The circle with its stroke ends 5 below its centre
// and the turned square begins about 5 above its own, so they don't touch.
constexpr int kBeforeOffset = 9;  // within a row
constexpr int kAfterOffset = 21;
constexpr double kDiamondSide = 7;

constexpr const char* kBeforeColour = "#555";
constexpr const char* kAfterColour = "#1f5fa8";
constexpr const char* kBandTint = "#dde9f7";

// The charts scale down with the page; on a narrow screen their text is
// drawn larger to stay legible, and every other tick goes unlabelled where
// they would crowd. Tables scroll within their own box, their cells on one
// line each.
const char* kStyle = R"(tfoot td{font-weight:bold}
dl.facts{display:grid;grid-template-columns:max-content 1fr;gap:.15em 1em}
dl.facts dt{font-weight:bold} dl.facts dd{margin:0}
svg.chart{display:block;width:100%;height:auto;font-size:12px;fill:#333}
#search-chart{max-width:760px}
.rate-charts{display:flex;flex-wrap:wrap;gap:1em 2em}
.rate-charts figure{margin:0;flex:1 1 300px;max-width:380px}
.rate-charts figcaption{font-size:.9em;margin-bottom:.3em}
.legend>span{margin-right:1.5em;white-space:nowrap}
#verdict{font-weight:bold}
@media (max-width:600px){body{margin:.6em} dl.facts{display:block} dl.facts dd{margin:0 0 .4em}
 #search-chart{font-size:22px} #search-chart .unlabelled-narrow{display:none}}
)";

// A tick's label, short enough to stay apart from its neighbours on a
// phone: thousands and millions by their letters where the step allows.
std::string tickLabel(int64_t value, int64_t step) {
  constexpr int64_t kMillion = 1000000;
  constexpr int64_t kThousand = 1000;
  // The step decides the unit, so one axis uses one unit throughout. With a step of 500000 the
  // value 1500000 reads 1500k; with a step of 1000000 the value 2000000 reads 2M. The division
  // loses nothing as long as the ticks are multiples of the step.
  if (step % kMillion == 0) return std::to_string(value / kMillion) + "M";
  if (step % kThousand == 0) return std::to_string(value / kThousand) + "k";
  return std::to_string(value);
}

const char* stopMeaning(BalanceStop stop) {
  // Without a default case a compiler can warn when a new stop reason has no sentence here; the
  // return after the switch covers a value outside the enumeration.
  switch (stop) {
    case BalanceStop::Band:
      return "a candidate came within the band";
    case BalanceStop::Budget:
      return "the budget held no further round";
    case BalanceStop::NoMove:
      return "no move round the best candidate improved it, down to steps of 1";
  }
  return "";
}

// The stop reason is written twice, as a word in data-stop for programs and as a sentence for
// readers.
void writeFacts(std::ostringstream& out, const BalanceFigures& f, const std::string& source) {
  out << "<dl class=\"facts\">\n<dt>File</dt><dd>" << text(source)
      << "</dd>\n<dt>Seed</dt><dd id=\"seed\">" << f.seed
      << "</dd>\n<dt>Matches per pair and candidate</dt><dd id=\"matches\">" << f.matches
      << "</dd>\n<dt>Band</dt><dd id=\"band\">50 % &plusmn; " << fixedText(f.band, 1)
      << " points</dd>\n<dt>Candidates played</dt><dd id=\"candidates\">" << f.steps.size()
      << "</dd>\n<dt>Matches spent</dt><dd id=\"matches-spent\">" << f.matchesSpent << " of "
      << f.budget << " (" << f.matchesPerRound
      << " a candidate)</dd>\n<dt>Stopped</dt><dd id=\"stop\" data-stop=\""
      << balanceStopWord(f.stop) << "\">" << stopMeaning(f.stop)
      << "</dd>\n<dt>Confirming seed</dt><dd id=\"confirm-seed\">" << f.confirmSeed
      << "</dd>\n</dl>\n";
}

// A distance equal to the band counts as inside, as in the verdict's attributes and in the ticks
// of the rate table; the three tests have to stay alike.
const char* bandWord(const BalanceObjective& o, double band) {
  return o.largest <= band ? "inside the band" : "outside the band";
}

// Whether the result holds on matches the search never saw, in words.
void writeVerdict(std::ostringstream& out, const BalanceFigures& f) {
  const BalanceObjective& after = f.after.objective;
  const BalanceObjective& confirmed = f.afterConfirmed.objective;
  // The stream prints a bool as 1 or 0, so these attributes hold digits, not true and false.
  out << "<p id=\"verdict\" data-search-in-band=\"" << (after.largest <= f.band)
      << "\" data-confirmed-in-band=\"" << (confirmed.largest <= f.band)
      << "\">The largest distance from 50 % went from " << fixedText(f.before.objective.largest, 1)
      << " to " << fixedText(after.largest, 1) << " points on the search's seeds ("
      << bandWord(after, f.band) << "), and from "
      << fixedText(f.beforeConfirmed.objective.largest, 1) << " to "
      << fixedText(confirmed.largest, 1) << " points on the confirming seeds ("
      << bandWord(confirmed, f.band) << ").</p>\n";
  // Only this mix needs explaining: with a band of 5, a largest distance of 4.2 on the search's
  // seeds and 6.1 on the confirming ones. If the search itself missed the band, the verdict
  // already says so.
  if (after.largest <= f.band && confirmed.largest > f.band) {
    out << "<p>On the seeds it did not see the chosen values miss the band: part of what the "
           "search found is the luck of its own seeds. More matches per pair narrow the "
           "intervals.</p>\n";
  }
}

void writeSearchChart(std::ostringstream& out, const BalanceFigures& f) {
  // Starting from the band keeps its dashed line inside the chart when all candidates lie below
  // it. The spread has to be counted too, as it can exceed the largest distance: rates of 42 and
  // 57 % are at most 8 points from 50 but 15 apart.
  double most = f.band;
  for (const BalanceStep& s : f.steps) {
    most = std::max({most, s.objective.largest, s.objective.spread});
  }
  const AxisTicks xAxis = hpTicks(0, static_cast<int64_t>(f.matchesSpent));
  // Rounded up before the conversion to an integer, which would otherwise cut 12.4 to 12 and could
  // leave the highest point above the axis.
  const AxisTicks yAxis = hpTicks(0, static_cast<int64_t>(std::ceil(most)));
  const double plotWidth = kSearchWidth - kSearchLeft - kSearchRight;
  const double plotHeight = kSearchHeight - kSearchTop - kSearchBottom;
  // On an axis from 0 to 40000, 10000 matches fall at 72 + 664 / 4 = 238. The axis must have a
  // width above 0.
  const auto x = [&](double matches) {
    return kSearchLeft + plotWidth * (matches - double(xAxis.low)) / double(xAxis.high - xAxis.low);
  };
  // Turned over, since SVG counts y downwards: on an axis from 0 to 20, 5 points fall at 20 + 232
  // * 15 / 20 = 194.
  const auto y = [&](double points) {
    return kSearchTop + plotHeight * (double(yAxis.high) - points) / double(yAxis.high - yAxis.low);
  };
  // The legend is the page's text, so that it keeps its size where the
  // chart is scaled down.
  out << "<p class=\"legend\"><span>&#9679; largest distance from 50 %</span><span>&#9633; "
         "spread (highest rate less lowest)</span><span>&#9711; the best candidate</span>"
         "<span>- - - the band</span></p>\n<svg id=\"search-chart\" class=\"chart\" width=\""
      << kSearchWidth << "\" height=\"" << kSearchHeight << "\" viewBox=\"0 0 " << kSearchWidth
      << " " << kSearchHeight
      << "\" role=\"img\" aria-label=\"objective of every candidate against the matches "
         "spent\">\n";
  // The lower edge of the plot, 20 + 232 = 252, from which the ticks and their labels are
  // measured.
  const double axisY = kSearchTop + plotHeight;
  out << "<line x1=\"" << kSearchLeft << "\" y1=\"" << position(axisY) << "\" x2=\""
      << position(kSearchLeft + plotWidth) << "\" y2=\"" << position(axisY)
      << "\" stroke=\"#333\"/>\n<line x1=\"" << kSearchLeft << "\" y1=\"" << kSearchTop
      << "\" x2=\"" << kSearchLeft << "\" y2=\"" << position(axisY) << "\" stroke=\"#333\"/>\n";
  // The number of intervals lets labelledWhenNarrow choose which ticks keep their label on a
  // narrow screen. The others are still written, with a class that the style sheet hides there, so
  // the page needs no script.
  const int64_t xIntervals = (xAxis.high - xAxis.low) / xAxis.step;
  for (int64_t m = xAxis.low; m <= xAxis.high; m += xAxis.step) {
    out << "<line class=\"x-tick\" data-value=\"" << m << "\" x1=\"" << position(x(double(m)))
        << "\" y1=\"" << position(axisY) << "\" x2=\"" << position(x(double(m))) << "\" y2=\""
        << position(axisY + 4) << "\" stroke=\"#333\"/>\n<text class=\"x-label"
        << (labelledWhenNarrow(m, xAxis.step, xIntervals) ? "" : " unlabelled-narrow") << "\" x=\""
        << position(x(double(m))) << "\" y=\"" << position(axisY + 18)
        << "\" text-anchor=\"middle\">" << tickLabel(m, xAxis.step) << "</text>\n";
  }
  out << "<text x=\"" << position(kSearchLeft + plotWidth / 2) << "\" y=\"" << kSearchHeight - 4
      << "\" text-anchor=\"middle\">matches spent</text>\n";
  const int64_t yIntervals = (yAxis.high - yAxis.low) / yAxis.step;
  for (int64_t p = yAxis.low; p <= yAxis.high; p += yAxis.step) {
    // The grid line starts one pixel right of the axis, which is already drawn and would otherwise
    // be painted over.
    out << "<line class=\"y-tick\" data-value=\"" << p << "\" x1=\"" << kSearchLeft + 1
        << "\" y1=\"" << position(y(double(p))) << "\" x2=\"" << position(kSearchLeft + plotWidth)
        << "\" y2=\"" << position(y(double(p))) << "\" stroke=\"#e8e8e8\"/>\n<text class=\"y-label"
        << (labelledWhenNarrow(p, yAxis.step, yIntervals) ? "" : " unlabelled-narrow") << "\" x=\""
        << kSearchLeft - 6 << "\" y=\"" << position(y(double(p)) + 4) << "\" text-anchor=\"end\">"
        << p << "</text>\n";
  }
  const double middle = kSearchTop + plotHeight / 2;
  // Turned about its own anchor point, so the title reads upwards and stays centred on the plot.
  out << "<text x=\"14\" y=\"" << position(middle)
      << "\" text-anchor=\"middle\" transform=\"rotate(-90 14 " << position(middle)
      << ")\">points</text>\n";
  // The data attributes keep six decimals where the text shown to readers has one.
  out << "<line id=\"band-line\" data-band=\"" << fixedText(f.band, 6) << "\" x1=\"" << kSearchLeft
      << "\" y1=\"" << position(y(f.band)) << "\" x2=\"" << position(kSearchLeft + plotWidth)
      << "\" y2=\"" << position(y(f.band)) << "\" stroke=\"" << kAfterColour
      << "\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n<text x=\"" << kSearchLeft + 4
      << "\" y=\"" << position(y(f.band) - 5) << "\">band</text>\n";
  // The path of the largest distance, candidate after candidate.
  out << "<polyline fill=\"none\" stroke=\"#bbb\" points=\"";
  // Drawn before the points so that they lie on top of the line. It joins the candidates in the
  // order of steps, so it can rise as well as fall.
  for (const BalanceStep& s : f.steps) {
    out << position(x(double(s.matchesSpent))) << "," << position(y(s.objective.largest)) << " ";
  }
  out << "\"/>\n";
  for (size_t i = 0; i < f.steps.size(); ++i) {
    const BalanceStep& s = f.steps[i];
    const double cx = x(double(s.matchesSpent));
    std::string values;
    // The values of a step belong to the fields by position: values[k] was played for fields[k],
    // so a step can't hold more values than there are fields.
    for (size_t k = 0; k < s.values.size(); ++k) {
      values += (k ? ", " : "") + text(f.fields[k].shortname) + "." + text(f.fields[k].field) +
                " " + std::to_string(s.values[k]);
    }
    // The square comes before the circle, so where the spread and the largest distance nearly meet
    // the circle stays visible. data-step counts from 0 and is the index that best-mark uses,
    // while the tooltip counts candidates from 1.
    out << "<rect class=\"step-spread\" data-step=\"" << i << "\" data-spread=\""
        << fixedText(s.objective.spread, 6) << "\" x=\"" << position(cx - kSquareSide / 2)
        << "\" y=\"" << position(y(s.objective.spread) - kSquareSide / 2) << "\" width=\""
        << kSquareSide << "\" height=\"" << kSquareSide << "\" fill=\"#fff\" stroke=\"#888\"/>\n"
        << "<circle class=\"step-largest\" data-step=\"" << i << "\" data-matches-spent=\""
        << s.matchesSpent << "\" data-largest=\"" << fixedText(s.objective.largest, 6) << "\" cx=\""
        << position(cx) << "\" cy=\"" << position(y(s.objective.largest)) << "\" r=\""
        << kPointRadius << "\" fill=\"#222\"><title>candidate " << i + 1 << ": " << values
        << "; largest " << fixedText(s.objective.largest, 1) << ", spread "
        << fixedText(s.objective.spread, 1) << " points</title></circle>\n";
  }
  // Here best is an index into steps, so at least one candidate must have been played.
  const BalanceStep& best = f.steps[f.best];
  const double bestX = x(double(best.matchesSpent));
  const double bestY = y(best.objective.largest);
  out << "<circle id=\"best-mark\" data-step=\"" << f.best << "\" cx=\"" << position(bestX)
      << "\" cy=\"" << position(bestY) << "\" r=\"" << kBestRadius
      << "\" fill=\"none\" stroke=\"#d73027\" stroke-width=\"2\"/>\n";
  // The label stands on the side of the ring that has room: a search that
  // reaches the band ends at its best, at the right edge.
  const bool onTheLeft = bestX > kSearchLeft + plotWidth / 2;
  out << "<text x=\"" << position(onTheLeft ? bestX - kBestRadius - 2 : bestX + kBestRadius + 2)
      << "\" y=\"" << position(bestY - kBestRadius) << "\" text-anchor=\""
      << (onTheLeft ? "end" : "start") << "\">best</text>\n</svg>\n";
}

void writeValues(std::ostringstream& out, const BalanceFigures& f) {
  out << "<div class=\"scroll\">\n<table id=\"values\">\n<thead><tr><th class=\"text\">field"
         "</th><th>range</th><th>catalogue</th><th>chosen</th><th>change</th></tr></thead>\n"
         "<tbody>\n";
  for (size_t k = 0; k < f.fields.size(); ++k) {
    const BalanceFieldFigures& field = f.fields[k];
    // Chosen less catalogue. A negative number brings its own sign, so only a rise needs the plus
    // added, and an unchanged field shows 0.
    const int64_t change = field.chosen - field.catalogueValue;
    out << "<tr data-field=\"" << k << "\"><td class=\"text\">" << text(field.shortname) << "."
        << text(field.field) << "</td><td>" << field.range.from << " .. " << field.range.to
        << "</td><td class=\"catalogue\">" << field.catalogueValue << "</td><td class=\"chosen\">"
        << field.chosen << "</td><td>" << (change > 0 ? "+" : "") << change << "</td></tr>\n";
  }
  out << "</tbody></table>\n</div>\n";
}

// The win-rate axis, in points: round 50, wide enough for every interval
// of the four round robins and for the band.
AxisTicks rateAxis(const BalanceFigures& f) {
  // The distance is the farthest that any interval end or the band lies from 50, and is then laid
  // off on both sides. With a band of 5 and one interval from 38.5 to 52 % it is 11.5, and the
  // axis is asked to span 38 to 62.
  double distance = f.band;
  for (const BalanceRound* round : {&f.before, &f.after, &f.beforeConfirmed, &f.afterConfirmed}) {
    for (const BalanceEntryRate& e : round->entries) {
      distance =
          std::max({distance, kEven - kPercent * e.rate.low, kPercent * e.rate.high - kEven});
    }
  }
  AxisTicks axis = hpTicks(static_cast<int64_t>(std::floor(kEven - distance)),
                           static_cast<int64_t>(std::ceil(kEven + distance)));
  // Rounding to ticks, or a wide band, can carry the ends past what a rate can be, so they are
  // held to 0 and 100.
  axis.low = std::max<int64_t>(axis.low, 0);
  axis.high = std::min<int64_t>(axis.high, static_cast<int64_t>(kPercent));
  return axis;
}

// One entry's rate in one round robin: the interval as a line, the rate as
// a hollow circle (before) or a filled diamond (after).
void writeRateMark(std::ostringstream& out, const char* round, bool after,
                   const BalanceEntryRate& e, double middle,
                   const std::function<double(double)>& x) {
  // The same colour serves the interval and its mark, which ties the two together where intervals
  // of neighbouring rows lie close.
  const char* colour = after ? kAfterColour : kBeforeColour;
  out << "<line class=\"interval\" data-round=\"" << round << "\" data-entry=\"" << e.entry
      << "\" data-rate=\"" << fixedText(e.rate.rate, 6) << "\" data-low=\""
      << fixedText(e.rate.low, 6) << "\" data-high=\"" << fixedText(e.rate.high, 6) << "\" x1=\""
      << position(x(e.rate.low)) << "\" y1=\"" << position(middle) << "\" x2=\""
      << position(x(e.rate.high)) << "\" y2=\"" << position(middle) << "\" stroke=\"" << colour
      << "\" stroke-width=\"2\"/>\n";
  // The mark stands at the rate itself, which need not be the middle of its interval. It is drawn
  // after the line and so covers it.
  const double cx = x(e.rate.rate);
  if (after) {
    // A square turned by 45 degrees about its centre gives the diamond. It has to be placed half a
    // side left of and above that centre, or the turn would move it off the rate.
    out << "<rect class=\"rate-after\" data-round=\"" << round << "\" data-entry=\"" << e.entry
        << "\" x=\"" << position(cx - kDiamondSide / 2) << "\" y=\""
        << position(middle - kDiamondSide / 2) << "\" width=\"" << kDiamondSide << "\" height=\""
        << kDiamondSide << "\" transform=\"rotate(45 " << position(cx) << " " << position(middle)
        << ")\" fill=\"" << colour << "\">";
  } else {
    out << "<circle class=\"rate-before\" data-round=\"" << round << "\" data-entry=\"" << e.entry
        << "\" cx=\"" << position(cx) << "\" cy=\"" << position(middle)
        << "\" r=\"4\" fill=\"#fff\" stroke=\"" << colour << "\" stroke-width=\"2\">";
  }
  // The tooltip sits inside the mark, so the element opened above is closed only here, by the tag
  // that fits the branch taken.
  out << "<title>" << text(e.name) << ", " << (after ? "after" : "before") << ": "
      << intervalText(e.rate) << "</title>" << (after ? "</rect>" : "</circle>") << "\n";
}

void writeRateChart(std::ostringstream& out, const BalanceFigures& f, const AxisTicks& axis,
                    const char* id, const char* beforeRound, const BalanceRound& before,
                    const char* afterRound, const BalanceRound& after) {
  // The rows are counted from the round before; the round after needs at least as many entries.
  const int entries = static_cast<int>(before.entries.size());
  // Four entries give 8 + 4 * 30 + 40 = 168.
  const int height = kRatesTop + entries * kRatesRow + kRatesBottom;
  const double plotWidth = kRatesWidth - kRatesLeft - kRatesRight;
  // Takes a fraction, unlike the axis, which is in points. The plot is 380 - 36 - 14 = 330 wide,
  // so on an axis from 30 to 70 a rate of 0.45 falls at 36 + 330 * 15 / 40 = 159.75. It is kept as
  // a std::function because writeRateMark takes one, and it refers to locals, so it must not
  // outlive this call.
  const std::function<double(double)> x = [&](double rate) {
    return kRatesLeft +
           plotWidth * (kPercent * rate - double(axis.low)) / double(axis.high - axis.low);
  };
  const double axisY = kRatesTop + entries * kRatesRow;
  out << "<svg id=\"" << id << "\" class=\"chart\" width=\"" << kRatesWidth << "\" height=\""
      << height << "\" viewBox=\"0 0 " << kRatesWidth << " " << height
      << "\" role=\"img\" aria-label=\"each entry's win rate before and after\">\n";
  // The band's edges are points and go back to fractions for x. With a band of 5 on that same axis
  // they fall at 159.75 and 242.25.
  const double bandLeft = x((kEven - f.band) / kPercent);
  const double bandRight = x((kEven + f.band) / kPercent);
  // The shaded band comes first, so that its edges, the line at 50 % and the marks are painted
  // over it.
  out << "<rect class=\"band\" data-band=\"" << fixedText(f.band, 6) << "\" x=\""
      << position(bandLeft) << "\" y=\"" << kRatesTop << "\" width=\""
      << position(bandRight - bandLeft) << "\" height=\"" << entries * kRatesRow << "\" fill=\""
      << kBandTint << "\"/>\n";
  for (const double edge : {bandLeft, bandRight}) {
    out << "<line x1=\"" << position(edge) << "\" y1=\"" << kRatesTop << "\" x2=\""
        << position(edge) << "\" y2=\"" << position(axisY) << "\" stroke=\"" << kAfterColour
        << "\" stroke-dasharray=\"4 3\"/>\n";
  }
  out << "<line x1=\"" << position(x(kEven / kPercent)) << "\" y1=\"" << kRatesTop << "\" x2=\""
      << position(x(kEven / kPercent)) << "\" y2=\"" << position(axisY)
      << "\" stroke=\"#333\"/>\n<line x1=\"" << kRatesLeft << "\" y1=\"" << position(axisY)
      << "\" x2=\"" << position(kRatesLeft + plotWidth) << "\" y2=\"" << position(axisY)
      << "\" stroke=\"#333\"/>\n";
  // The chart is drawn at a phone's width: at most kMaxHpIntervals labels
  // of three digits stay apart.
  for (int64_t p = axis.low; p <= axis.high; p += axis.step) {
    const double tx = x(double(p) / kPercent);
    out << "<line class=\"rate-tick\" data-value=\"" << p << "\" x1=\"" << position(tx)
        << "\" y1=\"" << position(axisY) << "\" x2=\"" << position(tx) << "\" y2=\""
        << position(axisY + 4) << "\" stroke=\"#333\"/>\n";
    out << "<text x=\"" << position(tx) << "\" y=\"" << position(axisY + 17)
        << "\" text-anchor=\"middle\">" << p << "</text>\n";
  }
  out << "<text x=\"" << position(kRatesLeft + plotWidth / 2) << "\" y=\"" << height - 4
      << "\" text-anchor=\"middle\">win rate, %</text>\n";
  for (int i = 0; i < entries; ++i) {
    const int top = kRatesTop + i * kRatesRow;
    const BalanceEntryRate& e = before.entries[i];
    out << "<text x=\"" << kRatesLeft - 6 << "\" y=\"" << top + kRatesRow / 2 + 4
        << "\" text-anchor=\"end\">" << e.entry << "<title>" << text(e.name) << "</title></text>\n";
    // The second row has its top at 38, so its marks lie at 47 for the rate before and 59 for the
    // rate after.
    writeRateMark(out, beforeRound, false, e, top + kBeforeOffset, x);
    // The entry is looked up by its row, not by its number, so both rounds must keep the same
    // order or a row would show another entry's rate.
    writeRateMark(out, afterRound, true, after.entries[i], top + kAfterOffset, x);
  }
  out << "</svg>\n";
}

std::string rateCell(const BalanceEntryRate& e, double band) {
  // The distance is taken either way from 50: with a band of 5, rates of 0.46 and 0.54 get the
  // tick and 0.44 does not. The rate is tested, not its interval, which may reach outside the
  // band.
  const bool inside = std::fabs(kPercent * e.rate.rate - kEven) <= band;
  return "<td data-rate=\"" + fixedText(e.rate.rate, 6) + "\">" + intervalText(e.rate) +
         (inside ? " &#10003;" : "") + "</td>";
}

void writeRateTable(std::ostringstream& out, const BalanceFigures& f) {
  // The order matches the four column headings written next. The body and both footer rows go
  // through the same array, so a changed order has to be changed in the headings as well.
  const BalanceRound* rounds[] = {&f.before, &f.after, &f.beforeConfirmed, &f.afterConfirmed};
  out << "<div class=\"scroll\">\n<table id=\"rates\">\n<thead><tr><th>entry</th><th "
         "class=\"text\">name</th><th>before [95 %]</th><th>after [95 %]</th><th>before, "
         "confirming seeds</th><th>after, confirming seeds</th></tr></thead>\n<tbody>\n";
  // The number and name of each row come from the round before; the other three supply only their
  // rates at the same index.
  for (size_t i = 0; i < f.before.entries.size(); ++i) {
    out << "<tr data-entry=\"" << f.before.entries[i].entry << "\"><td>"
        << f.before.entries[i].entry << "</td><td class=\"text\">" << text(f.before.entries[i].name)
        << "</td>";
    for (const BalanceRound* round : rounds) out << rateCell(round->entries[i], f.band);
    out << "</tr>\n";
  }
  out << "</tbody>\n<tfoot><tr><td></td><td class=\"text\">largest distance from 50 %</td>";
  // The footer takes the objective as stored in each round and doesn't work it out again from the
  // rates above.
  for (const BalanceRound* round : rounds) {
    out << "<td class=\"largest\">" << fixedText(round->objective.largest, 1) << " points</td>";
  }
  out << "</tr>\n<tr><td></td><td class=\"text\">spread</td>";
  for (const BalanceRound* round : rounds) {
    out << "<td class=\"spread\">" << fixedText(round->objective.spread, 1) << " points</td>";
  }
  out << "</tr></tfoot></table>\n</div>\n<p>&#10003;: within the band.</p>\n";
}

}  // namespace

std::string renderBalancePage(const BalanceFigures& f, const std::string& source) {
  std::ostringstream out;
  // kStyle comes last, so its rules win over equally specific ones in the shared styles.
  out << pageHead("Balance " + std::to_string(f.seed) + " &mdash; " + text(source),
                  std::string(kPageStyle) + kTableStyle + kScrollingTableStyle + kStyle, true)
      << "<body data-steps=\"" << f.steps.size() << "\" data-entries=\"" << f.before.entries.size()
      << "\">\n<h1>Balance search</h1>\n";
  writeFacts(out, f, source);
  writeVerdict(out, f);
  out << "<h2>The search: how even each candidate is, against the matches spent</h2>\n<p>Each "
         "candidate plays one round robin on the same seeds. Its objective is the largest "
         "distance of an entry's win rate from 50 %, in points, then the spread; the best is "
         "the least, the largest distance first.</p>\n";
  writeSearchChart(out, f);
  out << "<h2>Values: the catalogue's and the chosen</h2>\n";
  writeValues(out, f);
  out << "<h2>Win rates against the field, before and after</h2>\n<p>Each entry's win rate "
         "against every other entry, both sides, with its 95 % interval; the shaded band is 50 % "
         "&plusmn; "
      << fixedText(f.band, 1)
      << " points. The confirming seeds play other matches, which the search never saw: where "
         "the rates stay inside the band there as well, the result is not the luck of the "
         "search's seeds.</p>\n<p class=\"legend\"><span>&#9675; before: the catalogue's "
         "values</span><span>&#9670; after: the chosen values</span></p>\n"
         "<div class=\"rate-charts\">\n<figure>\n<figcaption>On the search's seeds (seed "
      << f.seed << ")</figcaption>\n";
  // One axis made from all four rounds serves both charts, so the same rate lies at the same place
  // in each and the two can be compared by eye.
  const AxisTicks axis = rateAxis(f);
  writeRateChart(out, f, axis, "rates-search", "before", f.before, "after", f.after);
  out << "</figure>\n<figure>\n<figcaption>On the confirming seeds (seed " << f.confirmSeed
      << ")</figcaption>\n";
  // The round names differ from those of the first chart, so that data-round tells the four rounds
  // apart across the page.
  writeRateChart(out, f, axis, "rates-confirmed", "before_confirmed", f.beforeConfirmed,
                 "after_confirmed", f.afterConfirmed);
  out << "</figure>\n</div>\n";
  writeRateTable(out, f);
  out << "</body>\n</html>\n";
  return out.str();
}
