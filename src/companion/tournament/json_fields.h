#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

// A file of figures that cannot be read or has the wrong shape; what() is
// the whole message, "FILE: where: what is wrong".
class TournamentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the members of one JSON object of a file of figures, naming it in
// messages ("pairs[3].first_wins"), and throws TournamentError for a member
// that is missing or of the wrong type.
class JsonFields {
 public:
  JsonFields(const nlohmann::json& object, std::string where, const std::string& file)
      : object_(object), where_(std::move(where)), file_(file) {
    if (!object_.is_object()) fail(where_.empty() ? "the top level" : where_, "is not an object");
  }

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw TournamentError(file_ + ": " + where + ": " + what);
  }

  bool has(const char* key) const { return object_.contains(key); }

  const nlohmann::json& member(const char* key) const {
    const auto found = object_.find(key);
    if (found == object_.end()) fail(path(key), "is missing");
    return *found;
  }

  uint64_t count(const char* key) const {
    const nlohmann::json& value = member(key);
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0)) {
      fail(path(key), "is not a whole number of 0 or more");
    }
    return value.get<uint64_t>();
  }

  int64_t integer(const char* key) const {
    const nlohmann::json& value = member(key);
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() &&
         value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
      fail(path(key), "is not a whole number");
    }
    return value.get<int64_t>();
  }

  std::string text(const char* key) const {
    const nlohmann::json& value = member(key);
    if (!value.is_string()) fail(path(key), "is not a string");
    return value.get<std::string>();
  }

  const nlohmann::json& array(const char* key) const {
    const nlohmann::json& value = member(key);
    if (!value.is_array()) fail(path(key), "is not an array");
    return value;
  }

  // The reader of an object inside this one, named where.
  JsonFields inside(const nlohmann::json& object, std::string where) const {
    return JsonFields(object, std::move(where), file_);
  }

  // The reader of the object that is member key.
  JsonFields object(const char* key) const { return inside(member(key), path(key)); }

  std::string path(const std::string& key) const {
    return where_.empty() ? key : where_ + "." + key;
  }
  const std::string& where() const { return where_; }
  const std::string& file() const { return file_; }

 private:
  const nlohmann::json& object_;
  std::string where_;
  const std::string& file_;
};
