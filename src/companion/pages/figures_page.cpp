/*
 * Picks the page for a file of figures by the kind of run it holds, handing the run and the source
 * name to that kind's own renderer.
 */
#include "companion/pages/figures_page.h"

#include <variant>

#include "companion/pages/ablation_page.h"
#include "companion/pages/balance_page.h"
#include "companion/pages/comparison_page.h"
#include "companion/pages/sweep_page.h"
#include "companion/pages/tournament_page.h"
#include "companion/tournament/overloaded.h"

std::string renderFiguresPage(const FiguresFile& figures, const std::string& source) {
  // Every kind the variant can hold needs a lambda here, or std::visit does not compile.
  return std::visit(
      Overloaded{
          [&](const Tournament& t) { return renderTournamentPage(t, source); },
          [&](const AblationRun& run) { return renderAblationPage(run, source); },
          [&](const ComparisonRun& run) { return renderComparisonPage(run, source); },
          [&](const BalanceFigures& run) { return renderBalancePage(run, source); },
          [&](const Sweep& sweep) { return renderSweepPage(sweep, source); },
      },
      figures);
}
