#include "companion/tournament/tournament_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <variant>

#include "catalogue/limits.h"
#include "catalogue/whole_file.h"
#include "companion/tournament/json_document.h"
#include "companion/tournament/tournament_consistency.h"
#include "companion/tournament/tournament_play.h"

using nlohmann::json;

namespace {

constexpr uint64_t kMaxSeed = std::numeric_limits<uint32_t>::max();
constexpr size_t kSha256HexDigits = 64;

// The most JSON values a tournament file holds: the top level's, and each
// record with its members for the most entries, pairs and skills there can
// be; twice that, for members a later writer may add.
constexpr uint64_t kTopLevelValues = 10;
constexpr uint64_t kMaxTournamentJsonValues =
    2 * (kTopLevelValues + kMaxTournamentEntries * (1 + std::size(kEntryJsonFields)) +
         kMaxTournamentEntries * (kMaxTournamentEntries - 1) * (1 + std::size(kPairJsonFields)) +
         kMaxSkills * (1 + std::size(kSkillJsonFields)));

// Reads the members of one JSON object, naming it in messages
// ("pairs[3].first_wins").
class Fields {
 public:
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
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0)) {
      fail(path(key), "is not a whole number of 0 or more");
    }
    return value.get<uint64_t>();
  }

  int64_t integer(const char* key) const {
    const json& value = member(key);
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

  // The reader of a record inside this object, named where.
  Fields inside(const json& object, std::string where) const {
    return Fields(object, std::move(where), file_);
  }

  std::string path(const char* key) const { return where_.empty() ? key : where_ + "." + key; }

 private:
  const json& object_;
  std::string where_;
  const std::string& file_;
};

std::string digest(const Fields& fields, const char* key) {
  std::string value = fields.text(key);
  const bool hex =
      value.size() == kSha256HexDigits && std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
      });
  if (!hex) fields.fail(fields.path(key), "is not a SHA-256 digest (64 lower-case hex digits)");
  return value;
}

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

template <typename Record, size_t N>
std::vector<Record> readArray(const Fields& top, const char* key,
                              const JsonField<Record> (&fields)[N]) {
  std::vector<Record> records;
  const json& array = top.array(key);
  for (size_t i = 0; i < array.size(); ++i) {
    records.push_back(
        readRecord(top.inside(array[i], std::string(key) + "[" + std::to_string(i) + "]"), fields));
  }
  return records;
}

[[noreturn]] void refuseAsTooLarge(const std::string& displayName) {
  throw TournamentError(displayName + ": larger than " + std::to_string(kMaxTournamentBytes >> 20) +
                        " MiB: not a tournament file");
}

}  // namespace

Tournament parseTournament(std::string_view text, const std::string& displayName) {
  if (text.size() > kMaxTournamentBytes) refuseAsTooLarge(displayName);
  JsonFault fault;
  const std::optional<json> document =
      readJsonDocument(text, JsonBounds{kMaxJsonDepth, kMaxTournamentJsonValues}, fault);
  if (!document) {
    if (fault.line == 0) throw TournamentError(displayName + ": " + fault.what);
    throw TournamentError(displayName + ": line " + std::to_string(fault.line) + ": " + fault.what);
  }
  const Fields top(*document, "", displayName);
  // The version that wrote the file, when given, is a string; it changes no
  // figure, so files of every version are read alike.
  if (document->contains(kProgramVersionKey)) top.text(kProgramVersionKey);
  Tournament t;
  t.seed = top.count(kSeedKey);
  if (t.seed > kMaxSeed) top.fail(kSeedKey, "is beyond 32 bits");
  t.matches = top.count(kMatchesKey);
  t.catalogueSha256 = digest(top, kCatalogueDigestKey);
  t.rosterSha256 = digest(top, kRosterDigestKey);
  if (document->contains(kShardKey)) t.shard = top.text(kShardKey);
  t.entries = readArray(top, kEntriesKey, kEntryJsonFields);
  t.pairs = readArray(top, kPairsKey, kPairJsonFields);
  t.skills = readArray(top, kSkillsKey, kSkillJsonFields);
  if (const std::optional<TournamentContradiction> c = firstContradiction(t)) {
    top.fail(c->where, c->what);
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
    case FileReadStatus::TooLarge:
      refuseAsTooLarge(path);
    case FileReadStatus::Read:
      break;
  }
  return parseTournament(text, path);
}
