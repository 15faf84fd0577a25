/*
 * Formats a finished order search as plain text or as JSON, without playing or computing any
 * matches. Both forms take the current order's figures from the final comparison's base and the
 * search's outcome from the same OrderResult. The roster line and the budget come from the caller,
 * as the result holds neither.
 */
#include "companion/variants/order_output.h"

#include <nlohmann/json.hpp>

#include "companion/output/formatted_text.h"
#include "companion/tournament/json_object_writer.h"

namespace {

using Json = nlohmann::ordered_json;

// One decimal each, the rate first and its interval in brackets, as in "52.3% [51.0, 53.6]".
std::string rateText(const RateInterval& rate) {
  return formatted("%.1f%% [%.1f, %.1f]", percent(rate.rate), percent(rate.low),
                   percent(rate.high));
}

}  // namespace

std::string orderTable(const OrderResult& r, const std::string& line, uint64_t budget) {
  const Tournament& base = r.final.base;
  std::string out = "order of entry " + std::to_string(r.entry) +
                    "'s list against the roster; seed " + std::to_string(base.seed) + ", " +
                    std::to_string(base.matches) + " matches per ordered pair\n";
  out += r.exhaustive ? "searched every order (" + std::to_string(r.ordersTried) + "), raced\n"
                      : "searched from the current order by moves (swap two, move one), raced: " +
                            std::to_string(r.ordersTried) +
                            " orders tried; a local best against this roster\n";
  out += "current " + r.current + "  win rate " + rateText(r.currentRate) + "\n";
  // The plus flag prints a sign on gains too, so +1.2 cannot be mistaken for a rate. The note on
  // the interval appears only when the difference is significant.
  const std::string change =
      formatted("change %+.1f%% [%+.1f, %+.1f]%s", percent(r.difference.difference),
                percent(r.difference.low), percent(r.difference.high),
                r.difference.significant ? " (the interval excludes 0)" : "");
  out += "best    " + r.best + "  win rate " + rateText(r.bestRate) + "  " + change + "\n";
  // matchesSpent already includes the racing: 900 spent with 700 racing leaves 200 for the final
  // comparison.
  out += "matches spent: " + std::to_string(r.matchesSpent) + " (" +
         std::to_string(r.searchMatches) +
         " racing, the rest the final comparison) of a budget of " + std::to_string(budget) + "\n";
  out += "roster line, shown in UTF-8 (chara.txt holds Shift_JIS: save the file as CP932):\n";
  out += line + "\n";
  return out;
}

std::string orderJson(const OrderResult& r, const std::string& line, uint64_t budget) {
  // The ordered JSON type keeps the members in the order they are assigned below.
  Json head = Json::object();
  head["entry"] = r.entry;
  head["current_order"] = r.current;
  head["best_order"] = r.best;
  head["exhaustive"] = r.exhaustive;
  head["orders_tried"] = r.ordersTried;
  head["budget"] = budget;
  head["search_matches"] = r.searchMatches;
  head["matches_spent"] = r.matchesSpent;
  head["roster_line"] = line;
  head["difference"] = r.difference.difference;
  head["difference_low"] = r.difference.low;
  head["difference_high"] = r.difference.high;
  std::string out;
  // The writer appends to out, so end has to run before out is returned.
  JsonObjectWriter top(out, "");
  top.value("order", head);
  top.tournament("current", r.final.base);
  // The final comparison has the best order as its first variant, hence index 0.
  top.tournament("best", r.final.variants[0].tournament);
  top.end();
  return out + "\n";
}
