#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "companion/tournament/tournament.h"

// The writing of the files of figures (a tournament's, a sweep's, an
// ablation's, a comparison's), the same in each: members in the order of
// their field tables, and each record of an array on a line of its own, so
// that equal figures give equal bytes and a file reads line by line.

using OrderedJson = nlohmann::ordered_json;

// A value on one line. Names are UTF-8 already; a byte that is not would be
// replaced rather than stop the write.
inline std::string compact(const OrderedJson& value) {
  return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// One record as the object of its field table.
template <typename Record, size_t N>
OrderedJson recordJson(const Record& record, const JsonField<Record> (&fields)[N]) {
  OrderedJson object = OrderedJson::object();
  for (const JsonField<Record>& field : fields) {
    std::visit([&](auto member) { object[field.key] = record.*member; }, field.member);
  }
  return object;
}

// recordJson over a field table, as a toJson for recordLines.
template <typename Record, size_t N>
auto byTable(const JsonField<Record> (&fields)[N]) {
  return [&fields](const Record& record) { return recordJson(record, fields); };
}

// An array of records, the value of a member whose line starts at indent:
// each record on a line of its own two further in, the closing bracket back
// at indent ("[]" when there are none).
template <typename Record, typename ToJson>
std::string recordLines(const std::vector<Record>& records, const ToJson& toJson,
                        const std::string& indent) {
  std::string out = "[";
  for (size_t i = 0; i < records.size(); ++i) {
    out += (i == 0 ? "\n" : ",\n") + indent + "  " + compact(toJson(records[i]));
  }
  return out + (records.empty() ? "]" : "\n" + indent + "]");
}
