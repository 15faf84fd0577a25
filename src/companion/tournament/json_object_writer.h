#pragma once

#include <string>
#include <vector>

#include "companion/tournament/json_records.h"
#include "companion/tournament/tournament.h"

// Writes one object of a file of figures: each member on a line of its own,
// records one a line, and a tournament as `battle-lab tournament` writes
// one, so that a tournament's reader reads it inside the larger file. The
// files of sweep, order, ablate and compare are written with it.
class JsonObjectWriter {
 public:
  // Starts the object at the end of out; its members stand at indent + 2.
  JsonObjectWriter(std::string& out, std::string indent);

  void value(const char* key, const OrderedJson& value);

  void tournament(const char* key, const Tournament& t);

  // An array of records, one a line.
  template <typename Record, typename ToJson>
  void records(const char* key, const std::vector<Record>& records, const ToJson& toJson) {
    start(key) += recordLines(records, toJson, indent_ + "  ");
  }

  // An array of objects, each written by write(writer, record).
  template <typename Record, typename Write>
  void objects(const char* key, const std::vector<Record>& records, const Write& write) {
    std::string& out = start(key);
    out += "[";
    for (size_t i = 0; i < records.size(); ++i) {
      out += (i == 0 ? "\n" : ",\n") + indent_ + "    ";
      JsonObjectWriter inner(out, indent_ + "    ");
      write(inner, records[i]);
      inner.end();
    }
    out += records.empty() ? "]" : "\n" + indent_ + "  ]";
  }

  // Closes the object, without a line end after it.
  void end();

 private:
  std::string& start(const char* key);

  std::string& out_;
  std::string indent_;
  bool first_ = true;
};
