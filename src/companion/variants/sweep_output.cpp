/*
 * Writes a finished sweep as a text table, as JSON or as CSV. The table and the CSV take their
 * rows from sweepEntryFigures, so both show the same rates and intervals. The JSON holds the
 * tournaments and paired counts instead, from which the same rows can be worked out after
 * readSweep has read it back.
 */
#include "companion/variants/sweep_output.h"

#include <nlohmann/json.hpp>

#include "companion/output/formatted_text.h"
#include "companion/tournament/json_object_writer.h"

namespace {

using Json = nlohmann::ordered_json;

// A missing number becomes null and not 0, which is a value a field can hold; the reader takes
// null back as no number.
Json optionalNumber(const std::optional<int64_t>& number) {
  return number ? Json(*number) : Json(nullptr);
}

// A text field of the CSV: quoted, its quotes doubled.
std::string csvText(const std::string& text) {
  // Commas need no change inside the quotes, and a"b becomes "a""b".
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string numberOrBlank(const std::optional<int64_t>& number) {
  return number ? std::to_string(*number) : std::string();
}

std::string entryList(const std::vector<size_t>& entries) {
  std::string out;
  for (const size_t entry : entries) out += (out.empty() ? "" : ", ") + std::to_string(entry);
  return out.empty() ? "none" : out;
}

}  // namespace

// Seed and match count come from the base's tournament, not from a plan, so a sweep read back from
// JSON can be printed too.
std::string sweepTable(const Sweep& sweep) {
  std::string out = "sweep of " + sweep.shortname + " " + sweep.field + ", the catalogue's own " +
                    (sweep.ownValue ? std::to_string(*sweep.ownValue) : std::string("value")) +
                    "; seed " + std::to_string(sweep.base.seed) + ", " +
                    std::to_string(sweep.base.matches) + " matches per ordered pair\n";
  out += "entries holding " + sweep.shortname + ": " + entryList(sweep.holders);
  if (sweep.holders.size() > 1) out += " (a value moves all of them at once)";
  out +=
      "\nwin rates with 95 % intervals; change: the paired difference to the catalogue's "
      "own value on the same matches, * where its interval excludes 0\n";
  for (const SweepPoint& point : sweep.points) {
    out += "\n" + sweep.field + " " + point.value;
    // The texts are compared, not the numbers, so the note appears for a clamped value and also
    // for another spelling: "06" is shown as read as 6.
    if (point.read && std::to_string(*point.read) != point.value) {
      out += " (read as " + std::to_string(*point.read) + ")";
    }
    out += "\n";
    for (const SweepEntryFigures& row : sweepEntryFigures(sweep, point)) {
      // The name comes last, so that the figures line up whatever the
      // names' widths on the screen.
      appendf(out, "  %3zu %s %5.1f%% [%5.1f, %5.1f]  change %+6.1f%% [%+6.1f, %+6.1f] %s  %s\n",
              row.entry, row.holds ? "holds" : "     ", percent(row.rate.rate),
              percent(row.rate.low), percent(row.rate.high), percent(row.difference.difference),
              percent(row.difference.low), percent(row.difference.high),
              row.difference.significant ? "*" : " ", row.name.c_str());
    }
  }
  return out;
}

// The count of matches played is not written, so it is 0 in a sweep read back. The writer appends
// to out as it goes, and top.end() has to come before out is returned.
std::string sweepJson(const Sweep& sweep) {
  Json head = Json::object();
  head["shortname"] = sweep.shortname;
  head["field"] = sweep.field;
  head["own_value"] = optionalNumber(sweep.ownValue);
  head["entries"] = sweep.entries;
  head["holders"] = sweep.holders;
  std::string out;
  JsonObjectWriter top(out, "");
  top.value(kSweepKey, head);
  top.tournament(kSweepBaseKey, sweep.base);
  // The literal names "value" and "read" below are repeated as constants in the reader; a change
  // to one side alone makes the file unreadable.
  top.objects(kSweepValuesKey, sweep.points, [](JsonObjectWriter& value, const SweepPoint& point) {
    value.value("value", point.value);
    value.value("read", optionalNumber(point.read));
    value.tournament(kSweepTournamentKey, point.figures.tournament);
    value.records("paired_entries", point.figures.pairedEntries, byTable(kPairedEntryJsonFields));
    value.records("paired_pairs", point.figures.pairedPairs, byTable(kPairedPairJsonFields));
  });
  top.end();
  return out + "\n";
}

std::string sweepCsv(const Sweep& sweep) {
  std::string out =
      "shortname,field,value,read,own_value,entry,name,holds,matches,wins,win_rate,low,high,"
      "change,change_low,change_high\n";
  for (const SweepPoint& point : sweep.points) {
    for (const SweepEntryFigures& row : sweepEntryFigures(sweep, point)) {
      // Rates and changes are written as fractions of 1 with six decimals, unlike the table's
      // percentages: a change of five points is 0.050000.
      const std::string figures =
          formatted("%.6f,%.6f,%.6f,%.6f,%.6f,%.6f", row.rate.rate, row.rate.low, row.rate.high,
                    row.difference.difference, row.difference.low, row.difference.high);
      out += csvText(sweep.shortname) + "," + sweep.field + "," + csvText(point.value) + "," +
             numberOrBlank(point.read) + "," + numberOrBlank(sweep.ownValue) + "," +
             std::to_string(row.entry) + "," + csvText(row.name) + "," + (row.holds ? "1" : "0") +
             "," + std::to_string(row.matches) + "," + std::to_string(row.wins) + "," + figures +
             "\n";
    }
  }
  return out;
}
