/*
 * Renders a parsed match log as an HTML page. renderMatchPage() hands one string stream to the
 * writers in page order; they only read the log, and text() escapes what they take from it. The
 * markup, the style and the script meet through ids, classes and data attributes: turn-N joins the
 * index and the address to the folded turns, data-col joins a turn to its grid columns. Sides are
 * 0 and 1, with -1 for an event whose side is unknown. The script comes last, when the elements it
 * looks up exist.
 */
#include "companion/pages/match_page.h"

#include <algorithm>
#include <sstream>

#include "battle/match.h"
#include "companion/pages/chart_ticks.h"
#include "companion/pages/element_style.h"
#include "companion/pages/event_sides.h"
#include "companion/pages/html_text.h"
#include "companion/pages/page_numbers.h"
#include "companion/pages/page_parts.h"
#include "companion/pages/page_style.h"
#include "companion/pages/side_style.h"

namespace {

// The chart's drawing area, in SVG units.
constexpr int kChartWidth = 760;
constexpr int kChartHeight = 280;
constexpr int kChartLeft = 56;  // at the least; more for long hit-point labels
// Room left of the hit-point labels for the axis's title, and the width of
// one character of a label at the largest size the chart's text is drawn
// (on a narrow screen).
constexpr int kHpTitleRoom = 30;
constexpr int kTickCharWidth = 13;
constexpr int kChartTop = 32;  // room for a defeat label above the highest point
// The turn axis lies at 280 - 44 = 236; below it the turn numbers stand at 252 and the axis title
// at 274, so this margin has to hold both rows.
constexpr int kChartBottom = 44;
constexpr int kChartRight = 16;

// Names and log lines pass through here on their way into the markup, as an ampersand or angle
// bracket in one would otherwise be read as HTML.
std::string text(std::string_view raw) { return escapeHtml(raw); }

// side must be 0 or 1: the index is not checked, so the -1 of an unknown side must not reach it.
std::string sideColour(int side) {
  const SideStyle& style = kSideStyles[side];
  return hexColour(style.red, style.green, style.blue);
}

// The chart's text colour is set on the svg, which its texts inherit, and
// not on svg text, which would win over a text's own fill (the defeat
// label's). On a narrow screen the page keeps to its width: the chart
// scales down, its text drawn larger to stay legible and every other tick
// unlabelled where they would crowd, the grids scroll within their own
// box, and a long name breaks anywhere.
const char* kStyle = R"(.sides{display:flex;gap:1em 2em;flex-wrap:wrap}
.status{border:1px solid #bbb;padding:.5em 1em;min-width:min(16em,100%);box-sizing:border-box}
#hp-chart{display:block;width:100%;max-width:760px;height:auto;font-size:12px;fill:#333}
.chart-legend>span{margin-right:1.5em}
.swatch{display:inline-block;width:.9em;height:.9em;vertical-align:-.1em;margin-right:.4em}
@media (max-width:600px){body{margin:.6em} #hp-chart{font-size:22px} #hp-chart .unlabelled-narrow{display:none}}
.status ol{margin:.3em 0;padding-left:1.8em}
.status li.maintained{font-weight:bold;color:#7a4b00}
.status .badge{font-size:.8em;background:#f0d9a8;border-radius:3px;padding:0 .3em;margin-left:.4em}
table.grid{border-collapse:collapse;margin:.4em 0 1em;width:max-content}
table.grid td,table.grid th{width:1.5em;height:1.5em;text-align:center;font-size:.85em;padding:0}
table.grid th{font-weight:normal;color:#555;cursor:pointer}
table.grid td{border:1px solid #fff}
table.grid .current{outline:2px solid #000;outline-offset:-2px}
table.grid th.current{background:#000;color:#fff}
#turn-index{list-style:none;display:flex;flex-wrap:wrap;gap:.3em;padding:0;margin:.4em 0}
#turn-index a{display:inline-block;min-width:2.2em;text-align:center;padding:.2em 0;border:1px solid #bbb;border-radius:3px;text-decoration:none}
#turn-index a.ended{border-color:#a00;color:#a00;font-weight:bold}
#turn-index a[data-bound="reached"],#turn-index a[data-bound="possible"]{border-style:dashed;border-color:#a00}
#turn-index a.current{background:#000;color:#fff}
.turn{border-left:4px solid #ddd;padding:.2em .8em;margin:.6em 0}
.turn.current{border-left-color:#000;background:#f6f6f6}
.turn summary{cursor:pointer;padding:.2em 0}
.turn summary h3{display:inline;margin:0;font-size:1em}
.turn .after{font-weight:normal;color:#555;margin-left:.6em}
.turn ol{list-style:none;margin:0;padding:0}
.turn li{padding:0 .4em;margin:1px 0;border-left:4px solid transparent}
.turn li.side-1{margin-left:1.5em}
.who{display:inline-block;min-width:1.3em;text-align:center;border-radius:3px;color:#fff;background:#777;font-weight:bold;font-size:.85em;margin-right:.5em}
.sides-key .who{margin-left:.2em}
.back{margin:.3em 0;font-size:.85em}
.result{font-weight:bold;margin:.2em 0}
.bound{color:#a00;font-weight:bold}
.legend>span{display:inline-block;padding:0 .5em;margin:0 .3em .3em 0}
.ev-use{background:#e8eefc}.ev-damage{background:#fbd5d0}.ev-resist{background:#d7f0f5}
.ev-cure{background:#d6f5d6}.ev-buff{background:#f4e3fa}.ev-maintenance{background:#fbefcf}
.ev-pitfall-tax{background:#e9e0d2}.ev-poison{background:#dcf7b8}.ev-other{background:#eeeeee}
)";

// The script behind "choosing a turn": marks the turn's column in every
// grid, the turn itself, which it unfolds, and its link in the index; the
// address keeps the choice (#turn-N). Unfolding a turn chooses it. It also
// adds the buttons that fold and unfold every turn, which without it
// would do nothing.
const char* kScript = R"(
(function(){
  function mark(n){
    document.querySelectorAll('.current').forEach(function(e){e.classList.remove('current');});
    if(!n) return;
    document.querySelectorAll('table.grid [data-col="'+(n-1)+'"]').forEach(function(e){e.classList.add('current');});
    var t=document.getElementById('turn-'+n);
    if(t){t.classList.add('current');t.open=true;}
    document.querySelectorAll('#turn-index a[data-turn="'+n+'"]').forEach(function(e){e.classList.add('current');});
    document.body.setAttribute('data-selected', String(n));
  }
  function fromHash(){
    var m=/^#turn-(\d+)$/.exec(location.hash);
    mark(m?parseInt(m[1],10):parseInt(document.body.getAttribute('data-chosen'),10));
  }
  document.querySelectorAll('table.grid th[data-col]').forEach(function(h){
    h.addEventListener('click',function(){location.hash='turn-'+(parseInt(h.getAttribute('data-col'),10)+1);});
  });
  document.querySelectorAll('details.turn > summary').forEach(function(s){
    s.addEventListener('click',function(){if(!s.parentNode.open) location.hash=s.parentNode.id;});
  });
  var tools=document.getElementById('turn-tools');
  [['Unfold every turn',true],['Fold every turn',false]].forEach(function(b){
    var button=document.createElement('button');
    button.type='button';
    button.textContent=b[0];
    button.addEventListener('click',function(){
      document.querySelectorAll('details.turn').forEach(function(d){d.open=b[1];});
    });
    tools.appendChild(button);
  });
  window.addEventListener('hashchange',fromHash);
  fromHash();
})();
)";

void writeStatus(std::ostringstream& out, const LoggedStatus& block, int side, const char* stage) {
  out << "<div class=\"status\" data-side=\"" << side << "\" data-stage=\"" << stage
      << "\" data-hp=\"" << block.hp << "\">\n<h3 class=\"name\">" << text(block.name)
      << "</h3>\n<p>HP <span class=\"hp\">" << block.hp << "</span>/<span class=\"max-hp\">"
      << block.maxHp << "</span> &middot; moves " << block.moves << " &middot; sense "
      << block.sense << "</p>\n<ol class=\"skills\">\n";
  for (const LoggedSkill& skill : block.skills) {
    out << "<li" << (skill.maintained ? " class=\"maintained\"" : "") << ">"
        << (skill.maintained ? "[" : "") << text(skill.name) << (skill.maintained ? "]" : "");
    // A poison of 0 writes no mark at all; a poison of 3 writes the mark followed by a times sign
    // and 3.
    if (skill.poison > 0) {
      out << " <span class=\"poison\">" << text(jp::kStatusPoisonMark.readable) << " &times;"
          << skill.poison << "</span>";
    }
    if (skill.maintained) out << "<span class=\"badge\">maintained</span>";
    out << "</li>\n";
  }
  out << "</ol>\n<p>" << text(jp::kStatusRumorMark.readable) << " " << block.rumors << " &middot; "
      << text(jp::kStatusMirrorMark.readable) << " " << block.mirrors << "</p>\n</div>\n";
}

void writeStatusPair(std::ostringstream& out, const std::array<LoggedStatus, 2>& blocks,
                     const char* stage) {
  out << "<div class=\"sides\">\n";
  for (int side = 0; side < 2; ++side) writeStatus(out, blocks[side], side, stage);
  out << "</div>\n";
}

// The hit points after every turn (turn 0: the opening blocks). A last turn
// without a result line ended in a defeat: its hit points are the final
// blocks'.
struct HpPoint {
  int32_t turn;
  std::array<int64_t, 2> hp;
};

// Holds at least the opening's point, so a caller may take back() even for a log without turns.
// Each turn adds one: three turns give four points.
std::vector<HpPoint> hpPoints(const MatchLog& log) {
  std::vector<HpPoint> points;
  points.push_back({0, {log.opening[0].hp, log.opening[1].hp}});
  for (const LoggedTurn& turn : log.turns) {
    points.push_back({turn.number, turn.hasResult
                                       ? turn.hp
                                       : std::array<int64_t, 2>{log.final[0].hp, log.final[1].hp}});
  }
  return points;
}

void writeChart(std::ostringstream& out, const MatchLog& log) {
  const std::vector<HpPoint> points = hpPoints(log);
  // Starting from the larger maximum keeps the scale from shrinking when both sides stay far below
  // it, and the 1 gives it a height where both maxima are 0. With maxima of 80 and 100, points of
  // 120 and -15 stretch the range to -15 to 120.
  int64_t most = std::max<int64_t>({1, log.opening[0].maxHp, log.opening[1].maxHp});
  int64_t least = 0;
  for (const HpPoint& point : points) {
    for (const int64_t hp : point.hp) {
      most = std::max(most, hp);
      least = std::min(least, hp);
    }
  }
  // The bounds of the ticks, not most and least, become the edges of the plot, so that y() and the
  // labels share one scale. They must differ, since y() divides by their distance.
  const AxisTicks hpAxis = hpTicks(least, most);
  const int64_t top = hpAxis.high;
  const int64_t bottom = hpAxis.low;
  const size_t widestLabel = std::max(std::to_string(top).size(), std::to_string(bottom).size());
  // Two characters just fit the least margin, as 30 + 13 * 2 = 56; the four of 1000 move the left
  // edge to 30 + 13 * 4 = 82. A minus sign counts as a character too.
  const int left = std::max<int>(kChartLeft, kHpTitleRoom + kTickCharWidth * widestLabel);
  // At least 1, since x() divides by it and a log without turns has only the point of turn 0.
  const int32_t lastTurn = std::max<int32_t>(1, points.back().turn);
  const double plotWidth = kChartWidth - left - kChartRight;
  const double plotHeight = kChartHeight - kChartTop - kChartBottom;
  // Turn 0 lies on the left edge and the last turn on the right. With left at 56 the plot is 760 -
  // 56 - 16 = 688 wide, so turn 5 of 10 stands at 56 + 344 = 400.
  const auto x = [&](int32_t turn) { return left + plotWidth * turn / lastTurn; };
  // SVG counts y downwards, so hit points are measured from the top of the scale. The plot is 280
  // - 32 - 44 = 204 high: on a scale of 0 to 100, 50 hit points lie at 32 + 102 = 134.
  const auto y = [&](int64_t hp) {
    return kChartTop +
           plotHeight * static_cast<double>(top - hp) / static_cast<double>(top - bottom);
  };
  // The legend is the page's text, not the chart's, so that it keeps its
  // size where the chart is scaled down.
  out << "<p class=\"chart-legend\">";
  for (int side = 0; side < 2; ++side) {
    out << "<span class=\"side-" << side << "\" data-side=\"" << side
        << "\"><span class=\"swatch\"></span>" << kSideStyles[side].mark << " "
        << text(log.opening[side].name) << "</span>";
  }
  out << "</p>\n<svg id=\"hp-chart\" width=\"" << kChartWidth << "\" height=\"" << kChartHeight
      << "\" viewBox=\"0 0 " << kChartWidth << " " << kChartHeight
      << "\" role=\"img\" aria-label=\"hit points after every turn\">\n";
  // Axes with their labels.
  const double axisY = kChartTop + plotHeight;
  out << "<line x1=\"" << left << "\" y1=\"" << axisY << "\" x2=\"" << left + plotWidth
      << "\" y2=\"" << axisY << "\" stroke=\"#333\"/>\n";
  out << "<line x1=\"" << left << "\" y1=\"" << kChartTop << "\" x2=\"" << left << "\" y2=\""
      << axisY << "\" stroke=\"#333\"/>\n";
  const int32_t turnStep = turnTickStep(lastTurn);
  // The step must be above 0 for the loop to end. A last turn that is no multiple of the step gets
  // no number: 23 turns at a step of 5 are labelled up to 20, in 4 intervals.
  for (int32_t turn = 0; turn <= lastTurn; turn += turnStep) {
    out << "<text class=\"x-tick"
        << (labelledWhenNarrow(turn, turnStep, lastTurn / turnStep) ? "" : " unlabelled-narrow")
        << "\" x=\"" << x(turn) << "\" y=\"" << axisY + 16 << "\" text-anchor=\"middle\">" << turn
        << "</text>\n";
  }
  out << "<text class=\"x-label\" x=\"" << left + plotWidth / 2 << "\" y=\"" << kChartHeight - 6
      << "\" text-anchor=\"middle\">turn</text>\n";
  for (int64_t hp = bottom; hp <= top; hp += hpAxis.step) {
    // The turn axis is already drawn at the lowest level, so that level gets a label but no grid
    // line.
    if (hp != bottom) {
      // Starts one unit right of the hit-point axis: SVG paints in document order, so a line from
      // left itself would run over the axis drawn before it.
      out << "<line class=\"grid-line\" x1=\"" << left + 1 << "\" y1=\"" << y(hp) << "\" x2=\""
          << left + plotWidth << "\" y2=\"" << y(hp) << "\" stroke=\"#e8e8e8\"/>\n";
    }
    const int64_t intervals = (top - bottom) / hpAxis.step;
    out << "<text class=\"y-tick"
        << (labelledWhenNarrow(hp, hpAxis.step, intervals) ? "" : " unlabelled-narrow") << "\" x=\""
        << left - 6 << "\" y=\"" << y(hp) + 4 << "\" text-anchor=\"end\">" << hp << "</text>\n";
  }
  out << "<text class=\"y-label\" x=\"14\" y=\"" << kChartTop + plotHeight / 2
      << "\" text-anchor=\"middle\" transform=\"rotate(-90 14 " << kChartTop + plotHeight / 2
      << ")\">HP</text>\n";
  // Once the scale reaches below 0 the turn axis no longer marks zero, so a dashed line does. With
  // bottom at 0 the axis itself is that line.
  if (bottom < 0) {
    out << "<line class=\"zero\" x1=\"" << left << "\" y1=\"" << y(0) << "\" x2=\""
        << left + plotWidth << "\" y2=\"" << y(0)
        << "\" stroke=\"#999\" stroke-dasharray=\"4 3\"/>\n";
  }
  // Drawn after the grid so as to lie over it. Where both sides have the same hit points, side 1's
  // line covers side 0's.
  for (int side = 0; side < 2; ++side) {
    out << "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" << sideColour(side)
        << "\" points=\"";
    for (const HpPoint& point : points) out << x(point.turn) << "," << y(point.hp[side]) << " ";
    out << "\"/>\n";
    for (const HpPoint& point : points) {
      out << "<circle class=\"hp-point\" data-side=\"" << side << "\" data-turn=\"" << point.turn
          << "\" data-hp=\"" << point.hp[side] << "\" cx=\"" << x(point.turn) << "\" cy=\""
          << y(point.hp[side]) << "\" r=\"3\" fill=\"" << sideColour(side) << "\"><title>"
          << text(log.opening[side].name) << ", turn " << point.turn << ": " << point.hp[side]
          << "</title></circle>\n";
    }
    // Asked for each side, so both can be labelled. The text ends 4 units left of the last point
    // and runs leftwards, since after any turn that point lies on the plot's right edge and text
    // starting there would leave the chart.
    if (log.defeated(side)) {
      const HpPoint& last = points.back();
      out << "<g class=\"defeat\" data-side=\"" << side << "\" data-turn=\"" << last.turn
          << "\"><text x=\"" << x(last.turn) - 4 << "\" y=\"" << y(last.hp[side]) - 8
          << "\" text-anchor=\"end\" fill=\"" << sideColour(side) << "\">&#10006; "
          << text(log.opening[side].name) << " defeated</text></g>\n";
    }
  }
  out << "</svg>\n";
}

void writeGrid(std::ostringstream& out, const LoggedStatus& block, int side, const char* stage) {
  out << "<h3>" << text(block.name) << " &middot; " << stage << "</h3>\n";
  // Returns before the table is opened, so a block without panels leaves a sentence rather than a
  // bare row of headings.
  if (block.panels.empty()) {
    out << "<p class=\"no-panels\" data-side=\"" << side << "\" data-stage=\"" << stage
        << "\">No panels (sense 0).</p>\n";
    return;
  }
  out << "<div class=\"scroll\">\n<table class=\"grid\" data-side=\"" << side << "\" data-stage=\""
      << stage << "\">\n<tr>";
  // data-col counts from 0 and the heading from 1. The script relies on this: a click on data-col
  // 2 chooses turn 3, and turn 3 marks data-col 2 in each grid. A turn past the last column has
  // nothing to mark.
  for (int column = 0; column < kColumns; ++column) {
    out << "<th data-col=\"" << column << "\">" << column + 1 << "</th>";
  }
  out << "</tr>\n";
  for (size_t row = 0; row < block.panels.size(); ++row) {
    out << "<tr>";
    for (int column = 0; column < kColumns; ++column) {
      // The panel's value is itself the index, so kElementStyles must have an entry for each value
      // a panel can hold, in the same order.
      const ElementStyle& style = kElementStyles[block.panels[row][column]];
      out << "<td class=\"el-" << style.cssClass << "\" data-row=\"" << row << "\" data-col=\""
          << column << "\" data-element=\"" << style.text->readable << "\">" << style.text->readable
          << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n</div>\n";
}

// The sides' colours, on the marks of their events and in the key.
std::string sideStyles() {
  // The rules reach a mark or swatch only as a direct child of the element with the side class. An
  // event of unknown side has the class side-none, which none of them matches, so it keeps
  // kStyle's grey mark and transparent border.
  std::ostringstream css;
  for (int side = 0; side < 2; ++side) {
    css << ".side-" << side << ">.who,.side-" << side << ">.swatch{background:" << sideColour(side)
        << "}.turn li.side-" << side << "{border-left-color:" << sideColour(side) << "}\n";
  }
  return css.str();
}

std::string elementStyles() {
  std::ostringstream css;
  for (const ElementStyle& style : kElementStyles) {
    const std::string colour = hexColour(style.red, style.green, style.blue);
    // Lightness is judged by the plain sum of the channels against 3 * 192 = 576: 200, 200, 200
    // makes 600 and gets grey text, 180, 180, 180 makes 540 and gets white.
    const bool light = style.red + style.green + style.blue > 3 * 0xc0;
    css << "table.grid td.el-" << style.cssClass << "{background:" << colour
        << ";color:" << (light ? "#555" : "#fff") << "}\n";
  }
  return css.str();
}

// Worded to follow "This turn" in writeTurns(), which skips the sentence for NotReached. With no
// default in the switch, a compiler can warn when a new bound is not handled.
const char* boundText(CycleBound bound) {
  switch (bound) {
    case CycleBound::Reached:
      return "reached the bound on selection cycles";
    case CycleBound::Possible:
      return "may have reached the bound on selection cycles";
    case CycleBound::NotReached:
      break;
  }
  return "";
}

// The data-bound selectors in kStyle match "reached" and "possible" to give the index its dashed
// borders, so a name changed here must change there too.
const char* boundName(CycleBound bound) {
  return bound == CycleBound::Reached    ? "reached"
         : bound == CycleBound::Possible ? "possible"
                                         : "no";
}

// Links to each turn, at the top of the page: a long match is too long to
// scroll through.
void writeTurnIndex(std::ostringstream& out, const MatchLog& log) {
  // The links lead to the section ids renderMatchPage() writes, and each turn's back link leads to
  // contents, so an id has to change at both ends.
  out << "<nav id=\"contents\" aria-label=\"contents\">\n<p><a href=\"#opening\">Opening "
         "status</a> &middot; <a href=\"#chart\">Hit points</a> &middot; <a "
         "href=\"#grids\">Panels</a> &middot; <a href=\"#turns\">Turns</a> &middot; <a "
         "href=\"#final\">Final status</a></p>\n<ol id=\"turn-index\">";
  // Log lines are numbered from 1 but stored from 0, hence the - 1. The last line is looked up
  // only for a turn with a result.
  for (const LoggedTurn& turn : log.turns) {
    out << "<li><a href=\"#turn-" << turn.number << "\" data-turn=\"" << turn.number
        << "\" data-bound=\"" << boundName(turn.bound) << "\""
        << (turn.hasResult ? "" : " class=\"ended\"") << " title=\""
        << text(turn.hasResult ? log.lines[turn.lastLine - 1] : std::string("the match ended"))
        << "\">" << turn.number << "</a></li>";
  }
  out << "</ol>\n</nav>\n";
}

// The mark of the side whose doing an event is (-1: either's).
void writeSideMark(std::ostringstream& out, const MatchLog& log, int side) {
  // Has to come before the lookups below, as -1 is no index into the opening blocks or the side
  // styles.
  if (side < 0) {
    out << "<span class=\"who\" title=\"either side\">?</span>";
    return;
  }
  out << "<span class=\"who\" title=\"" << text(log.opening[side].name) << "\">"
      << kSideStyles[side].mark << "</span>";
}

// Every turn folds (<details>), the chosen one open; its summary holds the
// header and the result line, so a folded turn still shows how it ended.
void writeTurns(std::ostringstream& out, const MatchLog& log, int64_t chosenTurn) {
  out << "<p class=\"legend\">";
  // The class is built from eventKindName(), so its names must match the ev- rules in kStyle for
  // the key and the events to be coloured.
  for (int kind = 0; kind < kEventKindCount; ++kind) {
    const char* name = eventKindName(static_cast<EventKind>(kind));
    out << "<span class=\"ev-" << name << "\">" << name << "</span>";
  }
  out << "</p>\n<p class=\"legend sides-key\">";
  for (int side = 0; side < 2; ++side) {
    out << "<span class=\"side-" << side << "\">";
    writeSideMark(out, log, side);
    out << text(log.opening[side].name) << "</span>";
  }
  // The script fills the empty paragraph with its buttons. Without this id it would stop with an
  // error before it starts to follow the address.
  out << "</p>\n<p id=\"turn-tools\"></p>\n";
  for (const LoggedTurn& turn : log.turns) {
    // The index, the address and the script all find the turn by this id. Writing open here shows
    // the chosen turn even where no script runs; a number that no turn has leaves them folded.
    out << "<details class=\"turn\" id=\"turn-" << turn.number << "\" data-turn=\"" << turn.number
        << "\" data-bound=\"" << boundName(turn.bound) << "\""
        << (turn.number == chosenTurn ? " open" : "") << ">\n<summary><h3>"
        << text(log.lines[turn.firstLine - 1]) << " <span class=\"after\">"
        << (turn.hasResult ? text(log.lines[turn.lastLine - 1]) : std::string("the match ended"))
        << "</span></h3></summary>\n";
    if (turn.bound != CycleBound::NotReached) {
      out << "<p class=\"bound\">This turn " << boundText(turn.bound) << " (" << kMaxSelectionCycles
          << "): " << turn.uses[0] << " and " << turn.uses[1] << " uses.</p>\n";
    }
    out << "<ol>\n";
    // One entry for each event in the same order, so i indexes both. It is worked out for the
    // whole turn at once, since effects get their side from the uses announced before them.
    const std::vector<int> sides = actingSides(turn);
    for (size_t i = 0; i < turn.events.size(); ++i) {
      const LogEvent& event = turn.events[i];
      out << "<li class=\"ev-" << eventKindName(event.kind) << " side-"
          << (sides[i] < 0 ? std::string("none") : std::to_string(sides[i])) << "\">";
      writeSideMark(out, log, sides[i]);
      out << text(event.text) << "</li>\n";
    }
    out << "</ol>\n";
    if (turn.hasResult) {
      out << "<p class=\"result\" data-hp0=\"" << turn.hp[0] << "\" data-hp1=\"" << turn.hp[1]
          << "\">" << text(log.lines[turn.lastLine - 1]) << "</p>\n";
    } else {
      out << "<p class=\"result ended\">The match ended during this turn.</p>\n";
    }
    out << "<p class=\"back\"><a href=\"#contents\">turn index</a></p>\n</details>\n";
  }
}

}  // namespace

std::string renderMatchPage(const MatchLog& log, const std::string& source, int64_t chosenTurn) {
  std::ostringstream out;
  // Kept raw here and escaped once, as a whole, for the head; escaping the names already at this
  // point would escape them twice.
  const std::string title =
      log.opening[0].name + " VS " + log.opening[1].name + " \xE2\x80\x94 " + source;
  // The parentheses join kStyle, a plain character pointer, to a string first, as two such
  // pointers cannot be added. The script reads data-chosen when the address names no turn; a
  // #turn-N in the address wins, and 0 marks nothing.
  out << pageHead(text(title), kPageStyle + (kStyle + sideStyles()) + elementStyles(), true)
      << "<body data-turns=\"" << log.turns.size() << "\" data-chosen=\"" << chosenTurn
      << "\">\n<h1>" << text(log.opening[0].name) << " VS " << text(log.opening[1].name)
      << "</h1>\n<p>" << text(source) << ": " << log.turns.size() << " turns";
  for (int side = 0; side < 2; ++side) {
    if (log.defeated(side)) out << "; " << text(log.opening[side].name) << " defeated";
  }
  out << ".</p>\n";
  writeTurnIndex(out, log);
  out << "<section id=\"opening\">\n<h2>Opening status</h2>\n";
  writeStatusPair(out, log.opening, "opening");
  out << "</section>\n<section id=\"chart\">\n<h2>Hit points after every turn</h2>\n";
  writeChart(out, log);
  out << "</section>\n<section id=\"grids\">\n<h2>Panels (choose a turn to mark its "
         "column)</h2>\n";
  // One side's start and end grids stand together, so that a change in its panels can be read from
  // one to the next.
  for (int side = 0; side < 2; ++side) {
    writeGrid(out, log.opening[side], side, "start");
    writeGrid(out, log.final[side], side, "end");
  }
  out << "</section>\n<section id=\"turns\">\n<h2>Turns</h2>\n";
  writeTurns(out, log, chosenTurn);
  out << "</section>\n<section id=\"final\">\n<h2>Final status</h2>\n";
  writeStatusPair(out, log.final, "final");
  // The script runs as soon as the browser reaches it and looks up the grids, the turns and
  // turn-tools at once, so it has to follow them.
  out << "</section>\n<script>" << kScript << "</script>\n</body>\n</html>\n";
  return out.str();
}
