/*
 * Builds one HTML page from a Sweep: facts, a key, an SVG line chart with interval bands and a
 * table. renderSweepPage first derives a SweepFigures, which the key, the chart and the table then
 * read, so the three show the same numbers. They share an index, the entry's place in
 * sweep.entries, which picks an entry's name, line, colour and mark alike; the order of
 * sweep.entries must not change between them. The parts append to a single stream in page order,
 * and strings taken from the sweep pass through text() on their way into the markup.
 */
#include "companion/pages/sweep_page.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "companion/pages/change_style.h"
#include "companion/pages/chart_ticks.h"
#include "companion/pages/html_text.h"
#include "companion/pages/page_parts.h"
#include "companion/pages/page_style.h"

namespace {

std::string text(std::string_view raw) { return escapeHtml(raw); }

// The chart's drawing area, in SVG units; on a phone it scales down to the
// screen's width, its text drawn larger to stay legible.
constexpr int kChartWidth = 760;
constexpr int kChartHeight = 380;
constexpr int kChartLeft = 84;   // the rate labels and the axis's title
constexpr int kChartRight = 48;  // the entries' numbers by their lines
constexpr int kChartTop = 34;    // the label of the catalogue's own value
// Leaves the plot from y 34 to y 324 (380 - 56) and from x 84 to x 712 (760 - 48). The swept
// axis's tick labels stand 20 below the plot and its title 8 above the chart's lower edge, so both
// fall within this margin.
constexpr int kChartBottom = 56;
// The least room between two numbers by the lines' ends: the height of a
// line of the chart's text where it is drawn largest (22 on a phone).
constexpr double kLabelGap = 28;

// How each entry's line is told apart: a colour of a palette that stays
// apart for readers who do not tell red from green, and a mark at each
// point. Beyond them an entry takes the colour and mark of one before it,
// and its number beside the line tells it apart.
constexpr const char* kLineColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                        "#e69f00", "#56b4e9", "#000000", "#882255"};
// Taken from the array, as kMarkCount is below, so a colour added to the palette is used without
// another change.
constexpr size_t kLineColourCount = sizeof kLineColours / sizeof kLineColours[0];
enum class Mark { Circle, Square, Triangle, Diamond };
constexpr Mark kMarks[] = {Mark::Circle, Mark::Square, Mark::Triangle, Mark::Diamond};
constexpr size_t kMarkCount = sizeof kMarks / sizeof kMarks[0];
// Half a mark's extent: the circle's radius and half the square's side.
constexpr double kMarkSize = 4.5;
// Holders' lines solid and thick, the others' dashed.
constexpr const char* kOthersDash = "7 4";

// The index is the entry's place in the sweep, not its number. With 8 colours and 4 marks, places
// 0 and 4 share a mark but not a colour, and place 8 is the first to look just like place 0.
const char* lineColour(size_t index) { return kLineColours[index % kLineColourCount]; }
Mark lineMark(size_t index) { return kMarks[index % kMarkCount]; }

const char* kStyle = R"(#sweep-chart{display:block;width:100%;max-width:760px;height:auto;fill:#333}
#sweep-chart text{font-size:12px}
ul.chart-key{list-style:none;padding:0;margin:.4em 0;display:flex;flex-wrap:wrap;gap:.3em 1.4em}
ul.chart-key svg{vertical-align:middle;margin-right:.3em}
tr.own td{background:#f4f4f4}
tr.value-start td{border-top:2px solid #888}
@media (max-width:600px){body{margin:.6em} #sweep-chart text{font-size:22px}
 #sweep-chart .unlabelled-narrow{display:none}
 dl.facts dt{float:none;width:auto} dl.facts dd{margin:0 0 .4em}}
)";

// One drawn point: where on the swept axis, and the entry's figures there.
struct DrawnPoint {
  // Both kinds of place are kept as a double, so that the axis can map either in the same way.
  double at = 0;     // the value read, or the value's place where none is a number
  bool own = false;  // the catalogue's own value
  // Stays 0 for an own point, where it refers to no value: test own before using it as an index.
  size_t value = 0;  // the point's index among the sweep's values, when not own
  RateInterval rate;
};

// A straight-line map from tick values to SVG units. from may be larger than to, which is how the
// rate axis grows upwards: with ticks from 40 to 60 drawn from 324 to 34, the value 50 lands at
// 324 - 290 * 10 / 20 = 179. The ticks' high and low must differ, since their distance is the
// divisor.
struct Axis {
  AxisTicks ticks;
  double from = 0;  // SVG units
  double to = 0;
  double of(double value) const {
    return from + (to - from) * (value - static_cast<double>(ticks.low)) /
                      static_cast<double>(ticks.high - ticks.low);
  }
};

// Triangle and diamond are both polygons and differ in their points alone. writeMark asks here for
// the opening and the closing tag, so the two agree.
const char* markElement(Mark mark) {
  switch (mark) {
    case Mark::Circle:
      return "circle";
    case Mark::Square:
      return "rect";
    default:
      return "polygon";
  }
}

// A mark centred on (x, y), with a title when one is given (escaped).
void writeMark(std::ostringstream& out, Mark mark, double x, double y, double size,
               const std::string& attributes, const std::string& title = std::string()) {
  // The attributes go in as they stand, so the caller escapes the values within them; the title is
  // expected raw and is escaped below.
  out << "<" << markElement(mark) << " " << attributes;
  switch (mark) {
    case Mark::Circle:
      out << " cx=\"" << position(x) << "\" cy=\"" << position(y) << "\" r=\"" << position(size)
          << "\"";
      break;
    case Mark::Square:
      out << " x=\"" << position(x - size) << "\" y=\"" << position(y - size) << "\" width=\""
          << position(2 * size) << "\" height=\"" << position(2 * size) << "\"";
      break;
    case Mark::Triangle:
      // Its box centred on the point, as every mark's is.
      out << " points=\"" << position(x) << "," << position(y - size * 1.2) << " "
          << position(x + size * 1.2) << "," << position(y + size * 1.2) << " "
          << position(x - size * 1.2) << "," << position(y + size * 1.2) << "\"";
      break;
    // The corners reach 1.3 sizes from the centre, which gives an area of 3.38 size squared, close
    // to the circle's 3.14; with the plain size it would be 2 and the diamond would look small
    // beside the other marks.
    case Mark::Diamond:
      out << " points=\"" << position(x) << "," << position(y - size * 1.3) << " "
          << position(x + size * 1.3) << "," << position(y) << " " << position(x) << ","
          << position(y + size * 1.3) << " " << position(x - size * 1.3) << "," << position(y)
          << "\"";
      break;
  }
  // A title has to be a child element for browsers to show it as a tooltip, so a mark that has one
  // needs a closing tag.
  if (title.empty()) {
    out << "/>";
  } else {
    out << "><title>" << text(title) << "</title></" << markElement(mark) << ">";
  }
}

// What the chart and the table share: the sweep's figures by value and
// entry, and each entry's points in the order they are drawn.
struct SweepFigures {
  // A value's row can be shorter than the list of entries, so loops over it go by its own size or
  // test the place first.
  std::vector<std::vector<SweepEntryFigures>> byValue;  // [value][entry's place]
  std::vector<std::string> names;                       // [entry's place]
  std::vector<RateInterval> own;                        // [entry's place], the base's
  std::vector<std::vector<DrawnPoint>> lines;           // [entry's place], by value ascending
  // Decides what DrawnPoint::at means, whether the lines hold an own point, and how the swept axis
  // is labelled.
  bool numeric = false;  // values read as numbers, the catalogue's own one too
};

// Collects the figures by value, then the base's figures by entry, and last turns them about into
// one line for each entry. The lines come last because they draw on both of the others.
SweepFigures figuresOf(const Sweep& sweep) {
  SweepFigures f;
  f.numeric = sweep.ownValue.has_value();
  for (const SweepPoint& point : sweep.points) f.byValue.push_back(sweepEntryFigures(sweep, point));
  for (const size_t entry : sweep.entries) {
    RateInterval rate;
    std::string name;
    // An entry the base does not list keeps a default interval and an empty name. Both are pushed
    // all the same, so that own and names stay in step with sweep.entries. The search does not
    // stop at a match, so the last of several would count.
    for (const EntryTotals& totals : sweep.base.entries) {
      if (totals.entry != entry) continue;
      rate = wilsonInterval(totals.wins, totals.matches);
      name = totals.name;
    }
    f.own.push_back(rate);
    f.names.push_back(name);
  }
  f.lines.resize(sweep.entries.size());
  for (size_t e = 0; e < sweep.entries.size(); ++e) {
    std::vector<DrawnPoint>& line = f.lines[e];
    for (size_t v = 0; v < sweep.points.size(); ++v) {
      // No figures for this entry at this value: its line goes without the point and joins its
      // neighbours directly.
      if (e >= f.byValue[v].size()) continue;
      // With numbers, read is dereferenced without a test, so a sweep that has an own value must
      // have a number read for each of its points. Without numbers the value's index is its place:
      // the third value stands at 2.
      const double at =
          f.numeric ? static_cast<double>(*sweep.points[v].read) : static_cast<double>(v);
      line.push_back({at, false, v, f.byValue[v][e].rate});
    }
    // Without an own number there is no place on the axis for the own figures, and they appear in
    // the table alone.
    if (f.numeric) line.push_back({static_cast<double>(*sweep.ownValue), true, 0, f.own[e]});
    // The own point was pushed last and has to move to its place: values 10 and 30 with an own 20
    // become 10, 20, 30. The sort is stable, so a swept value equal to the own one stays before it
    // and the hollow mark is drawn on top.
    std::stable_sort(line.begin(), line.end(),
                     [](const DrawnPoint& a, const DrawnPoint& b) { return a.at < b.at; });
  }
  return f;
}

std::string ownText(const Sweep& sweep) {
  return sweep.ownValue ? std::to_string(*sweep.ownValue) : std::string("no number");
}

// The numbers by the lines' ends, from the top down, each at least
// kLabelGap below the one before where the chart's height allows.
std::vector<double> labelPlaces(std::vector<double> ends, double top, double bottom) {
  // Indices are sorted rather than the ends themselves, so that the places can be returned in the
  // caller's order, one for each entry.
  std::vector<size_t> order(ends.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return ends[a] < ends[b]; });
  // n labels need n - 1 gaps. The chart leaves 286 units (38 to 324), so 14 entries get 286 / 13 =
  // 22 rather than 28, and some overlap is accepted so that all fit. Fewer than two labels would
  // make the divisor zero or wrap it round, hence the separate case.
  const double gap =
      ends.size() < 2 ? kLabelGap : std::min(kLabelGap, (bottom - top) / (ends.size() - 1));
  std::vector<double> places(ends.size());
  // One gap above the top, so that the first label may stand at the top itself.
  double last = top - gap;
  for (const size_t i : order) {
    // A label stays at its line's end unless the one above is too near: ends at 100, 105 and 200
    // with a gap of 28 give 100, 128 and 200.
    last = std::max(ends[i], last + gap);
    places[i] = last;
  }
  // Pushed below the chart: moved back up, as far as needed.
  double limit = bottom;
  // From the lowest label up, each is held at least a gap above the one below it. Ends at 310 and
  // 320 came out of the first pass as 310 and 338; with the bottom at 324 they become 296 and 324.
  // As the gap was cut to fit the height, this pass pushes no label above the top.
  for (auto i = order.rbegin(); i != order.rend(); ++i) {
    places[*i] = std::min(places[*i], limit);
    limit = places[*i] - gap;
  }
  return places;
}

// Fixes both scales from the extremes of all lines, then writes the shapes from back to front,
// since SVG paints later elements over earlier ones: grid and axes, the own value, bands, lines
// with their marks, and the numbers at the ends.
void writeChart(std::ostringstream& out, const Sweep& sweep, const SweepFigures& f) {
  // Rates lie between 0 and 1, so starting at the opposite ends lets the first interval replace
  // both. The swept values have no such bounds, so any tells whether first and last have been set.
  double least = 1, most = 0;
  double first = 0, last = 0;
  bool any = false;
  for (const std::vector<DrawnPoint>& line : f.lines) {
    for (const DrawnPoint& p : line) {
      least = std::min(least, p.rate.low);
      most = std::max(most, p.rate.high);
      first = any ? std::min(first, p.at) : p.at;
      last = any ? std::max(last, p.at) : p.at;
      any = true;
    }
  }
  // With nothing drawn, least and most would still be the wrong way round; the rate axis gets the
  // full 0 to 100 % instead.
  if (!any) {
    least = 0;
    most = 1;
  }
  const double plotBottom = kChartHeight - kChartBottom;
  const double plotRight = kChartWidth - kChartRight;
  // The rate axis counts in whole percents, rounded outwards so that no band is cut: 0.423 to
  // 0.618 asks for ticks over 42 to 62. It starts at the plot's bottom and ends at its top because
  // SVG's y grows downwards.
  Axis y{hpTicks(std::max<int64_t>(0, static_cast<int64_t>(std::floor(100 * least))),
                 std::min<int64_t>(100, static_cast<int64_t>(std::ceil(100 * most)))),
         plotBottom, kChartTop};
  // The 8 units left free at either side keep the outermost marks, which reach up to 5.85 from
  // their centre, off the rate axis and the line labels.
  Axis x{hpTicks(static_cast<int64_t>(first), static_cast<int64_t>(last)), kChartLeft + 8.0,
         plotRight - 8};
  // Rates are fractions, while the axis is in percents.
  const auto yOf = [&](double rate) { return y.of(100 * rate); };

  out << "<svg id=\"sweep-chart\" width=\"" << kChartWidth << "\" height=\"" << kChartHeight
      << "\" viewBox=\"0 0 " << kChartWidth << " " << kChartHeight
      << "\" role=\"img\" aria-label=\"win rate against " << text(sweep.field) << "\">\n";
  // The rate axis: a grid line and a label at each tick.
  const int64_t rateIntervals = (y.ticks.high - y.ticks.low) / y.ticks.step;
  // The step has to be above zero, both for the division above and for this loop to end.
  for (int64_t tick = y.ticks.low; tick <= y.ticks.high; tick += y.ticks.step) {
    // Text is placed by its baseline, so the label is set 4 units lower than the grid line to look
    // level with it.
    const double at = y.of(static_cast<double>(tick));
    out << "<line class=\"y-grid\" data-tick=\"" << tick << "\" x1=\"" << kChartLeft << "\" y1=\""
        << position(at) << "\" x2=\"" << plotRight << "\" y2=\"" << position(at)
        << "\" stroke=\"#e4e4e4\"/>\n<text class=\"y-tick"
        << (labelledWhenNarrow(tick, y.ticks.step, rateIntervals) ? "" : " unlabelled-narrow")
        << "\" x=\"" << kChartLeft - 6 << "\" y=\"" << position(at + 4) << "\" text-anchor=\"end\">"
        << tick << " %</text>\n";
  }
  out << "<text class=\"y-label\" x=\"16\" y=\"" << position((kChartTop + plotBottom) / 2)
      << "\" text-anchor=\"middle\" transform=\"rotate(-90 16 "
      << position((kChartTop + plotBottom) / 2) << ")\">win rate</text>\n";
  // The swept axis: the values' own labels where none is a number.
  const int64_t valueIntervals = (x.ticks.high - x.ticks.low) / x.ticks.step;
  out << "<line x1=\"" << kChartLeft << "\" y1=\"" << plotBottom << "\" x2=\"" << plotRight
      << "\" y2=\"" << plotBottom << "\" stroke=\"#333\"/>\n<line x1=\"" << kChartLeft << "\" y1=\""
      << kChartTop << "\" x2=\"" << kChartLeft << "\" y2=\"" << plotBottom
      << "\" stroke=\"#333\"/>\n";
  for (int64_t tick = x.ticks.low; tick <= x.ticks.high; tick += x.ticks.step) {
    // Without numbers a tick is an index into sweep.points, and the axis may run past the last
    // value: of three values, ticks 0 to 2 have a label and a tick 3 is skipped, as reading its
    // label would run off the end.
    const bool named = f.numeric || (tick >= 0 && static_cast<size_t>(tick) < sweep.points.size());
    if (!named) continue;
    const double at = x.of(static_cast<double>(tick));
    out << "<line class=\"x-grid\" data-tick=\"" << tick << "\" x1=\"" << position(at) << "\" y1=\""
        << plotBottom << "\" x2=\"" << position(at) << "\" y2=\"" << plotBottom + 5
        << "\" stroke=\"#333\"/>\n<text class=\"x-tick"
        << (labelledWhenNarrow(tick, x.ticks.step, valueIntervals) ? "" : " unlabelled-narrow")
        << "\" x=\"" << position(at) << "\" y=\"" << plotBottom + 20 << "\" text-anchor=\"middle\">"
        << (f.numeric ? std::to_string(tick) : text(sweep.points[static_cast<size_t>(tick)].value))
        << "</text>\n";
  }
  out << "<text class=\"x-label\" x=\"" << position((kChartLeft + plotRight) / 2.0) << "\" y=\""
      << kChartHeight - 8 << "\" text-anchor=\"middle\">" << text(sweep.shortname) << " "
      << text(sweep.field) << "</text>\n";
  // The catalogue's own value.
  if (f.numeric) {
    // figuresOf put the own value into the lines, so it counted towards first and last and the
    // axis was asked to take it in. Its label's baseline is at y 24, in the margin above the plot.
    const double at = x.of(static_cast<double>(*sweep.ownValue));
    out << "<g class=\"own-value\" data-value=\"" << *sweep.ownValue << "\"><line x1=\""
        << position(at) << "\" y1=\"" << kChartTop - 4 << "\" x2=\"" << position(at) << "\" y2=\""
        << plotBottom << "\" stroke=\"#555\" stroke-width=\"1.5\" stroke-dasharray=\"2 3\"/>"
        << "<text x=\"" << position(at) << "\" y=\"" << kChartTop - 10
        << "\" text-anchor=\"middle\">own " << *sweep.ownValue << "</text></g>\n";
  }
  // Bands first, so that every line is drawn over every band.
  for (size_t e = 0; e < f.lines.size(); ++e) {
    const std::vector<DrawnPoint>& line = f.lines[e];
    if (line.empty()) continue;
    out << "<polygon class=\"band\" data-entry=\"" << sweep.entries[e] << "\" fill=\""
        << lineColour(e) << "\" fill-opacity=\"0.13\" stroke=\"none\" points=\"";
    // The outline runs along the upper bounds from left to right and back along the lower ones,
    // which closes into a band only because the line's points are sorted by place.
    for (const DrawnPoint& p : line)
      out << position(x.of(p.at)) << "," << position(yOf(p.rate.high)) << " ";
    for (auto p = line.rbegin(); p != line.rend(); ++p) {
      out << position(x.of(p->at)) << "," << position(yOf(p->rate.low)) << " ";
    }
    out << "\"/>\n";
  }
  std::vector<double> ends;
  for (size_t e = 0; e < f.lines.size(); ++e) {
    const std::vector<DrawnPoint>& line = f.lines[e];
    // The binary search needs sweep.holders in ascending order; so does the same test in writeKey.
    const bool holds =
        std::binary_search(sweep.holders.begin(), sweep.holders.end(), sweep.entries[e]);
    // Pushed before an empty line is skipped, so that ends keeps one element for each entry and
    // labelPlaces answers by the same index.
    ends.push_back(line.empty() ? plotBottom : yOf(line.back().rate.rate));
    if (line.empty()) continue;
    out << "<g class=\"entry-line" << (holds ? " holds" : "") << "\" data-entry=\""
        << sweep.entries[e] << "\"><polyline fill=\"none\" stroke=\"" << lineColour(e)
        << "\" stroke-width=\"" << (holds ? "3" : "1.8") << "\""
        << (holds ? std::string() : std::string(" stroke-dasharray=\"") + kOthersDash + "\"")
        << " points=\"";
    for (const DrawnPoint& p : line)
      out << position(x.of(p.at)) << "," << position(yOf(p.rate.rate)) << " ";
    out << "\"/>\n";
    // The marks follow the polyline within the group, so they cover it, and the white filling of
    // an own point hides the line passing beneath it.
    for (const DrawnPoint& p : line) {
      // own is tested first, because an own point's value index refers to nothing.
      const std::string value = p.own ? ownText(sweep) : sweep.points[p.value].value;
      std::ostringstream attributes;
      attributes << "class=\"point" << (p.own ? " own" : "") << "\" data-entry=\""
                 << sweep.entries[e] << "\" data-value=\"" << text(value) << "\" data-at=\"" << p.at
                 << "\" data-rate=\"" << fixedText(p.rate.rate, 6) << "\" data-low=\""
                 << fixedText(p.rate.low, 6) << "\" data-high=\"" << fixedText(p.rate.high, 6)
                 << "\" fill=\"" << (p.own ? "#fff" : lineColour(e)) << "\" stroke=\""
                 << lineColour(e) << "\" stroke-width=\"1.5\"";
      // Left raw here, unlike the attributes above, because writeMark escapes the title; escaping
      // it twice would show the entities as text.
      const std::string title =
          std::to_string(sweep.entries[e]) + " " + f.names[e] + ", " + sweep.field + " " + value +
          (p.own ? " (the catalogue's own)" : "") + ": " + intervalText(p.rate);
      writeMark(out, lineMark(e), x.of(p.at), yOf(p.rate.rate), kMarkSize, attributes.str(), title);
      out << "\n";
    }
    out << "</g>\n";
  }
  // Each line's number beside its end, in its colour.
  const std::vector<double> places = labelPlaces(ends, kChartTop + 4, plotBottom);
  // An empty line has a place reserved in places but gets no number.
  for (size_t e = 0; e < f.lines.size(); ++e) {
    if (f.lines[e].empty()) continue;
    out << "<text class=\"line-label\" data-entry=\"" << sweep.entries[e] << "\" x=\""
        << plotRight + 6 << "\" y=\"" << position(places[e] + 4) << "\" fill=\"" << lineColour(e)
        << "\" font-weight=\"bold\">" << sweep.entries[e] << "</text>\n";
  }
  out << "</svg>\n";
}

// A line's look in small, for the key: its stroke and its mark.
void writeKeySample(std::ostringstream& out, size_t index, bool holds, bool own) {
  // Hidden from screen readers, since the text beside the sample says the same. Widths and dashes
  // repeat those of writeChart and have to change along with them.
  out << "<svg width=\"40\" height=\"16\" viewBox=\"0 0 40 16\" aria-hidden=\"true\">";
  if (!own) {
    out << "<line x1=\"1\" y1=\"8\" x2=\"39\" y2=\"8\" stroke=\"" << lineColour(index)
        << "\" stroke-width=\"" << (holds ? "3" : "1.8") << "\""
        << (holds ? std::string() : std::string(" stroke-dasharray=\"") + kOthersDash + "\"")
        << "/>";
  } else {
    out << "<line x1=\"20\" y1=\"0\" x2=\"20\" y2=\"16\" stroke=\"#555\" stroke-width=\"1.5\" "
           "stroke-dasharray=\"2 3\"/>";
  }
  const std::string attributes = std::string("fill=\"") + (own ? "#fff" : lineColour(index)) +
                                 "\" stroke=\"" + (own ? "#555" : lineColour(index)) +
                                 "\" stroke-width=\"1.5\"";
  // In the chart an own point keeps its entry's mark and is merely hollow; the key shows a hollow
  // circle on behalf of them all.
  writeMark(out, own ? Mark::Circle : lineMark(index), 20, 8, kMarkSize, attributes);
  out << "</svg>";
}

void writeKey(std::ostringstream& out, const Sweep& sweep, const SweepFigures& f) {
  out << "<ul class=\"chart-key\" id=\"chart-key\">\n";
  // The same place e that writeChart uses goes to writeKeySample, so an entry's colour and mark
  // match its line's.
  for (size_t e = 0; e < sweep.entries.size(); ++e) {
    const size_t entry = sweep.entries[e];
    const bool holds = std::binary_search(sweep.holders.begin(), sweep.holders.end(), entry);
    out << "<li data-entry=\"" << entry << "\"" << (holds ? " class=\"holds\"" : "") << ">";
    writeKeySample(out, e, holds, false);
    out << "<b>" << entry << "</b> " << text(f.names[e])
        << (holds ? " &mdash; holds " + text(sweep.shortname) : std::string()) << "</li>\n";
  }
  // Present exactly when the chart draws the own value's line, since numeric is set from the same
  // test. The index and holds passed here have no effect on an own sample.
  if (sweep.ownValue) {
    out << "<li class=\"own\">";
    writeKeySample(out, 0, false, true);
    out << "the catalogue's own value, " << *sweep.ownValue << " (hollow marks)</li>\n";
  }
  out << "</ul>\n";
}

void writeRateCells(std::ostringstream& out, const RateInterval& rate) {
  out << "<td class=\"rate\" data-rate=\"" << fixedText(rate.rate, 6) << "\">" << intervalText(rate)
      << "</td>";
}

void writeTable(std::ostringstream& out, const Sweep& sweep, const SweepFigures& f) {
  out << "<div class=\"scroll\">\n<table id=\"sweep-figures\">\n<thead><tr><th class=\"text\">"
      << text(sweep.field)
      << "</th><th>entry</th><th class=\"text\">name</th><th>win rate [95 "
         "%]</th><th>change from the own value [95 % paired], points</th></tr></thead>\n<tbody>\n";
  // The own value's rows come first, one for each entry, and its cell spans them all.
  const size_t rows = sweep.entries.size();
  for (size_t e = 0; e < rows; ++e) {
    const size_t entry = sweep.entries[e];
    out << "<tr class=\"own" << (e == 0 ? " value-start" : "") << "\" data-entry=\"" << entry
        << "\">";
    // Written in the group's first row alone; the rows under it have one cell fewer, which the
    // rowspan makes up for.
    if (e == 0) {
      out << "<td class=\"text\" rowspan=\"" << rows << "\">" << text(ownText(sweep))
          << " (own)</td>";
    }
    out << "<td>" << entry << "</td><td class=\"text\">" << text(f.names[e]) << "</td>";
    writeRateCells(out, f.own[e]);
    out << "<td>&mdash;</td></tr>\n";
  }
  for (size_t v = 0; v < sweep.points.size(); ++v) {
    const SweepPoint& point = sweep.points[v];
    const std::vector<SweepEntryFigures>& figures = f.byValue[v];
    // The span below and this loop both go by figures.size(), so the value's cell covers just the
    // rows that are written.
    for (size_t e = 0; e < figures.size(); ++e) {
      const SweepEntryFigures& row = figures[e];
      const PairedDifference& d = row.difference;
      out << "<tr class=\"value-row" << (e == 0 ? " value-start" : "")
          << (d.significant ? " significant" : "") << "\" data-value=\"" << text(point.value)
          << "\" data-entry=\"" << row.entry << "\">";
      if (e == 0) {
        out << "<td class=\"text\" rowspan=\"" << figures.size() << "\">" << text(point.value);
        // Tells the reader when the label is not the number's plain form: a value written 007 and
        // read as 7 shows as 007 (read as 7).
        if (point.read && std::to_string(*point.read) != point.value) {
          out << " (read as " << *point.read << ")";
        }
        out << "</td>";
      }
      out << "<td>" << row.entry << "</td><td class=\"text\">" << text(row.name)
          << (row.holds ? " (holds)" : "") << "</td>";
      writeRateCells(out, row.rate);
      // The bounds and the difference are given to six decimals as data, while the cell shows
      // changeText's form. The star repeats what the tint says, for a reader who cannot see the
      // colour.
      out << "<td class=\"change\" data-change=\"" << fixedText(d.difference, 6) << "\" data-low=\""
          << fixedText(d.low, 6) << "\" data-high=\"" << fixedText(d.high, 6)
          << "\" style=\"background:" << changeTint(d.difference, d.significant) << "\">"
          << changeText(d.difference, d.low, d.high)
          << (d.significant ? "<span class=\"mark\">*</span>" : "") << "</td></tr>\n";
    }
  }
  out << "</tbody></table>\n</div>\n";
}

// The holders' numbers, such as 3, 7, or the word none for an empty list.
std::string entryList(const Sweep& sweep) {
  std::string out;
  for (const size_t entry : sweep.holders) out += (out.empty() ? "" : ", ") + std::to_string(entry);
  return out.empty() ? "none" : out;
}

}  // namespace

std::string renderSweepPage(const Sweep& sweep, const std::string& source) {
  // Worked out once, so that the chart and the table cannot differ.
  const SweepFigures figures = figuresOf(sweep);
  std::ostringstream out;
  out << pageHead(
             "Sweep of " + text(sweep.shortname) + " " + text(sweep.field) + " &mdash; " +
                 text(source),
             std::string(kPageStyle) + kTableStyle + kFiguresStyle + kScrollingTableStyle + kStyle,
             true)
      << "<body data-values=\"" << sweep.points.size() << "\" data-entries=\""
      << sweep.entries.size() << "\">\n<h1>" << text(sweep.shortname) << " " << text(sweep.field)
      << ": win rates by value</h1>\n"
      << "<dl class=\"facts\">\n<dt>File</dt><dd>" << text(source)
      << "</dd>\n<dt>Skill</dt><dd id=\"shortname\">" << text(sweep.shortname)
      << "</dd>\n<dt>Field</dt><dd id=\"field\">" << text(sweep.field)
      << "</dd>\n<dt>The catalogue's own value</dt><dd id=\"own-value\">" << text(ownText(sweep))
      << "</dd>\n<dt>Entries holding it</dt><dd id=\"holders\">" << entryList(sweep)
      << "</dd>\n<dt>Seed</dt><dd id=\"seed\">" << sweep.base.seed
      << "</dd>\n<dt>Matches per pair</dt><dd id=\"matches\">" << sweep.base.matches << "</dd>\n"
      << filesFacts(sweep.base.catalogueSha256, sweep.base.rosterSha256) << "</dl>\n"
      << "<p>The entries play every other entry, both sides, on the catalogue as it is and again "
         "with each value of the field, on the same matches (pairs, sides and seeds). Each line "
         "is one entry's win rate against the value, its band the 95 % interval; the lines of "
         "the entries that hold the skill are solid, the others dashed";
  // The sentence is left open above, and its full stop comes with the next piece, so this remark
  // can be fitted in.
  if (sweep.holders.size() > 1) out << " (a value moves every holder at once)";
  out << ". In the table a change is the paired difference to the catalogue's own value, in "
         "points, marked * where its interval excludes 0.</p>\n<h2>Win rate against the "
      << text(sweep.field) << "</h2>\n";
  writeKey(out, sweep, figures);
  writeChart(out, sweep, figures);
  out << "<h2>The figures</h2>\n";
  writeTable(out, sweep, figures);
  out << "</body>\n</html>\n";
  return out.str();
}
