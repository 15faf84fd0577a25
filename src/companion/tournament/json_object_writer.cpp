/*
 * Builds a JSON object directly in the caller's string, which must outlive the writer. Members
 * pass through start for comma, indent and key, and end must come last.
 */
#include "companion/tournament/json_object_writer.h"

#include <utility>

#include "companion/tournament/tournament_writer.h"

JsonObjectWriter::JsonObjectWriter(std::string& out, std::string indent)
    : out_(out), indent_(std::move(indent)) {
  out_ += "{\n";
}

void JsonObjectWriter::value(const char* key, const OrderedJson& value) {
  start(key) += compact(value);
}

void JsonObjectWriter::tournament(const char* key, const Tournament& t) {
  start(key) += tournamentJsonObject(t, indent_ + "  ");
}

// Without members the opening brace has already ended its line.
void JsonObjectWriter::end() { out_ += (first_ ? "" : "\n") + indent_ + "}"; }

std::string& JsonObjectWriter::start(const char* key) {
  out_ += (first_ ? "" : ",\n") + indent_ + "  " + compact(key) + ": ";
  first_ = false;
  return out_;
}
