/*
 * Turns tournament JSON into a Tournament and refuses input whose shape or figures do not hold
 * together. readTournament loads the file and hands the text to parseTournament, which parses it,
 * reads the top-level members through Fields and the arrays record by record, then checks entries
 * and pairs against each other. Fields carries the place in the document, so that a
 * TournamentError can name file, record and member. Record members come from the JsonField tables;
 * the checks on their figures follow in entryTotals, pairTotals and skillTotals.
 */
#include "companion/tournament_reader.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <variant>

#include "catalogue/whole_file.h"

using nlohmann::json;

namespace {

constexpr uint64_t kMaxSeed = std::numeric_limits<uint32_t>::max();
constexpr size_t kSha256HexDigits = 64;

// Reads the members of one JSON object, naming it in messages
// ("pairs[3].first_wins").
class Fields {
 public:
  // Keeps references to object and file, so both must outlive it. The check names where_, as the
  // parameter has been moved from.
  Fields(const json& object, std::string where, const std::string& file)
      : object_(object), where_(std::move(where)), file_(file) {
    if (!object_.is_object()) fail(where_.empty() ? "the top level" : where_, "is not an object");
  }

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw TournamentError(file_ + ": " + where + ": " + what);
  }

  const json& member(const char* key) const {
    const auto found = object_.find(key);
    if (found == object_.end()) fail(path(key), "is missing");
    return *found;
  }

  uint64_t count(const char* key) const {
    const json& value = member(key);
    // The parser stores 7 as unsigned and -7 as signed; 7.0 and 7e0 become floating point and are
    // refused, as is an integer too large for 64 bits.
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0)) {
      fail(path(key), "is not a whole number of 0 or more");
    }
    return value.get<uint64_t>();
  }

  int64_t integer(const char* key) const {
    const json& value = member(key);
    // An unsigned value above 9223372036854775807 would turn negative in int64_t, so it is
    // refused; negative numbers pass.
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() &&
         value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
      fail(path(key), "is not a whole number");
    }
    return value.get<int64_t>();
  }

  std::string text(const char* key) const {
    const json& value = member(key);
    if (!value.is_string()) fail(path(key), "is not a string");
    return value.get<std::string>();
  }

  const json& array(const char* key) const {
    const json& value = member(key);
    if (!value.is_array()) fail(path(key), "is not an array");
    return value;
  }

  std::string path(const char* key) const { return where_.empty() ? key : where_ + "." + key; }
  const std::string& where() const { return where_; }

 private:
  const json& object_;
  std::string where_;
  const std::string& file_;
};

std::string digest(const Fields& fields, const char* key) {
  std::string value = fields.text(key);
  // Upper-case digits are refused, so one digest has one spelling and the merge can compare
  // digests as plain strings.
  const bool hex =
      value.size() == kSha256HexDigits && std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
      });
  if (!hex) fields.fail(fields.path(key), "is not a SHA-256 digest (64 lower-case hex digits)");
  return value;
}

// Sums in 128 bits, so that huge counts cannot wrap round to the total.
void requireSum(const Fields& fields, std::initializer_list<uint64_t> parts, uint64_t total,
                const std::string& names, const char* whole) {
  // Two parts of 2^63 would wrap to 0 in 64 bits and match a total of 0.
  unsigned __int128 sum = 0;
  for (const uint64_t part : parts) sum += part;
  if (sum != total) fields.fail(fields.where(), names + " do not add up to " + whole);
}

// Joins the lambdas into one callable whose overloads std::visit picks by the member pointer's
// type; a type in the variant with no lambda to take it fails to compile.
template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Reads every member of a record from its table.
template <typename Record, size_t N>
Record readRecord(const Fields& f, const JsonField<Record> (&fields)[N]) {
  Record record;
  for (const JsonField<Record>& field : fields) {
    std::visit(Overloaded{
                   [&](uint64_t Record::*member) { record.*member = f.count(field.key); },
                   [&](int64_t Record::*member) { record.*member = f.integer(field.key); },
                   [&](std::string Record::*member) { record.*member = f.text(field.key); },
               },
               field.member);
  }
  return record;
}

EntryTotals entryTotals(const Fields& f) {
  const EntryTotals e = readRecord(f, kEntryJsonFields);
  requireSum(f, {e.wins, e.losses, e.doubleKnockouts, e.undecided}, e.matches,
             "wins, losses, double_knockouts and undecided", "matches");
  // Matches ahead on points are a part of the undecided ones: with 10 undecided, 11 ahead is
  // refused.
  if (e.aheadOnPoints > e.undecided) f.fail(f.where(), "ahead_on_points exceeds undecided");
  return e;
}

PairTotals pairTotals(const Fields& f) {
  const PairTotals p = readRecord(f, kPairJsonFields);
  requireSum(f, {p.firstWins, p.secondWins, p.doubleKnockouts, p.undecided}, p.matches,
             "first_wins, second_wins, double_knockouts and undecided", "matches");
  // This sum splits undecided: of 100 matches with 60 and 30 wins and 10 undecided, 6 + 3 + 1
  // passes.
  requireSum(f, {p.firstAhead, p.secondAhead, p.even}, p.undecided,
             "first_ahead, second_ahead and even", "undecided");
  if (p.first == p.second) f.fail(f.where(), "first and second are the same entry");
  return p;
}

SkillTotals skillTotals(const Fields& f) {
  const SkillTotals s = readRecord(f, kSkillJsonFields);
  if (s.winsWhenUsed > s.matchesUsed) f.fail(f.where(), "wins_when_used exceeds matches_used");
  // A side-match counts as used from the first use on, so 3 matches need at least 3 uses.
  if (s.matchesUsed > s.uses) f.fail(f.where(), "matches_used exceeds uses");
  return s;
}

template <typename Totals, typename Read>
std::vector<Totals> readArray(const Fields& top, const char* key, Read read,
                              const std::string& file) {
  std::vector<Totals> values;
  const json& array = top.array(key);
  // The place in messages counts from 0, as in "pairs[0]", unlike entry numbers, which start at 1.
  for (size_t i = 0; i < array.size(); ++i) {
    values.push_back(
        read(Fields(array[i], std::string(key) + "[" + std::to_string(i) + "]", file)));
  }
  return values;
}

uint64_t lineOfByte(std::string_view text, size_t byte) {
  byte = std::min(byte, text.size());
  return 1 + static_cast<uint64_t>(
                 std::count(text.begin(), text.begin() + static_cast<long>(byte), '\n'));
}

[[noreturn]] void refuseAsTooLarge(const std::string& displayName) {
  throw TournamentError(displayName + ": larger than " + std::to_string(kMaxTournamentBytes >> 20) +
                        " MiB: not a tournament file");
}

}  // namespace

Tournament parseTournament(std::string_view text, const std::string& displayName) {
  // Stands here as well as in the file read, for callers that pass text of their own. Exactly 64
  // MiB still passes.
  if (text.size() > kMaxTournamentBytes) refuseAsTooLarge(displayName);
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    // The byte is one past where the parser stopped.
    const size_t byte = e.byte > 0 ? e.byte - 1 : 0;
    // "[json.exception.parse_error.101] parse error at line 1, column 1: what"
    std::string what = e.what();
    const size_t tag = what.find("] ");
    if (tag != std::string::npos) what = what.substr(tag + 2);
    // Drops the parser's own place, since the message built below gives the line.
    if (what.rfind("parse error at line", 0) == 0 && what.find(": ") != std::string::npos) {
      what = what.substr(what.find(": ") + 2);
    }
    throw TournamentError(displayName + ": line " + std::to_string(lineOfByte(text, byte)) +
                          ": not valid JSON: " + what);
  } catch (const json::out_of_range& e) {
    // A number beyond what a double holds, "... number overflow parsing
    // '1e999'": the parser gives no place, so the line is that of the
    // number's first appearance.
    std::string what = e.what();
    const size_t tag = what.find("] ");
    if (tag != std::string::npos) what = what.substr(tag + 2);
    const size_t open = what.find('\'');
    const size_t close = what.rfind('\'');
    const std::string number =
        open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : "";
    const size_t byte = number.empty() ? std::string_view::npos : text.find(number);
    const std::string line = byte == std::string_view::npos
                                 ? ""
                                 : "line " + std::to_string(lineOfByte(text, byte)) + ": ";
    throw TournamentError(displayName + ": " + line + "not valid JSON: " + what);
  }
  // Refuses a document that is not an object, such as a bare array, before any member is sought.
  const Fields top(document, "", displayName);
  Tournament t;
  t.seed = top.count(kSeedKey);
  // 4294967295 is the last seed taken.
  if (t.seed > kMaxSeed) top.fail(kSeedKey, "is beyond 32 bits");
  t.matches = top.count(kMatchesKey);
  t.catalogueSha256 = digest(top, kCatalogueDigestKey);
  t.rosterSha256 = digest(top, kRosterDigestKey);
  // Optional, as a whole run has none. A value that is no string is kept as its JSON text, so 5
  // becomes "5"; whether it reads as K/N is judged in the merge.
  if (document.contains(kShardKey)) {
    const json& shard = document[kShardKey];
    t.shard = shard.is_string() ? shard.get<std::string>() : shard.dump();
  }
  t.entries = readArray<EntryTotals>(top, kEntriesKey, entryTotals, displayName);
  t.pairs = readArray<PairTotals>(top, kPairsKey, pairTotals, displayName);
  t.skills = readArray<SkillTotals>(top, kSkillsKey, skillTotals, displayName);

  // Filled before the pairs are looked at, as each pair is checked against it. insert reports
  // false for a number already there.
  std::set<uint64_t> known;
  for (size_t i = 0; i < t.entries.size(); ++i) {
    if (!known.insert(t.entries[i].entry).second) {
      top.fail("entries[" + std::to_string(i) + "]",
               "entry " + std::to_string(t.entries[i].entry) + " appears twice");
    }
  }
  std::set<std::pair<uint64_t, uint64_t>> seen;
  for (size_t i = 0; i < t.pairs.size(); ++i) {
    const PairTotals& p = t.pairs[i];
    const std::string where = "pairs[" + std::to_string(i) + "]";
    if (!known.count(p.first) || !known.count(p.second)) {
      top.fail(where, "names an entry that is not in entries");
    }
    // Order matters: (1, 2) and (2, 1) are two pairs, while a second (1, 2) is refused.
    if (!seen.insert({p.first, p.second}).second) top.fail(where, "the pair appears twice");
  }
  return t;
}

Tournament readTournament(const std::string& path) {
  std::string text;
  const FileReadResult result = readWholeFile(path, kMaxTournamentBytes, text);
  switch (result.status) {
    case FileReadStatus::CannotOpen:
      throw TournamentError(path + ": cannot open the file: " + std::strerror(result.errorNumber));
    case FileReadStatus::CannotRead:
      throw TournamentError(path + ": cannot read the file: " + std::strerror(result.errorNumber));
    // refuseAsTooLarge does not return, so no break is needed before the next case.
    case FileReadStatus::TooLarge:
      refuseAsTooLarge(path);
    case FileReadStatus::Read:
      break;
  }
  return parseTournament(text, path);
}
