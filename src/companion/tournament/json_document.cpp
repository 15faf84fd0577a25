#include "companion/tournament/json_document.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "companion/text/text_excerpt.h"

using nlohmann::json;

namespace {

// The library's messages start "[json.exception.parse_error.101] parse error
// at line 1, column 1: " (the place, which the fault gives as its line) and
// quote the token they stopped at whole, which may be most of the file.
std::string libraryMessage(const json::exception& error, const std::string& lastToken) {
  std::string what = error.what();
  const size_t tag = what.find("] ");
  if (tag != std::string::npos) what.erase(0, tag + 2);
  if (what.rfind("parse error at line", 0) == 0 && what.find(": ") != std::string::npos) {
    what.erase(0, what.find(": ") + 2);
  }
  const std::string quoted = "'" + lastToken + "'";
  const size_t at = what.find(quoted);
  if (at != std::string::npos) what.replace(at, quoted.size(), "'" + textExcerpt(lastToken) + "'");
  return what;
}

// The byte at which arrays and objects first nest deeper than maxDepth. The
// text before it is valid JSON (the parser read it), so counting brackets
// outside strings is exact.
size_t byteBeyondDepth(std::string_view text, size_t maxDepth) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return text.size();
}

// Builds the value as the library's own parser does, one event at a time,
// but refuses the container that would nest too deep and the value beyond
// the count before it is made.
class BoundedBuilder : public nlohmann::json_sax<json> {
 public:
  explicit BoundedBuilder(const JsonBounds& bounds) : bounds_(bounds) {}

  bool null() override { return add(nullptr) != nullptr; }
  bool boolean(bool value) override { return add(value) != nullptr; }
  bool number_integer(number_integer_t value) override { return add(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return add(value) != nullptr; }
  bool number_float(number_float_t value, const string_t&) override {
    return add(value) != nullptr;
  }
  bool string(string_t& value) override { return add(std::move(value)) != nullptr; }
  bool binary(binary_t& value) override { return add(json::binary(std::move(value))) != nullptr; }

  bool start_object(std::size_t) override { return open(json::value_t::object); }
  bool key(string_t& name) override {
    member_ = &(*open_.back())[name];
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return open(json::value_t::array); }
  bool end_array() override {
    open_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string& lastToken,
                   const json::exception& error) override {
    syntaxByte_ = position > 0 ? position - 1 : 0;
    syntax_ = libraryMessage(error, lastToken);
    return false;
  }

  json& root() { return root_; }
  bool tooDeep() const { return tooDeep_; }
  bool tooMany() const { return tooMany_; }
  const std::optional<std::string>& syntax() const { return syntax_; }
  size_t syntaxByte() const { return syntaxByte_; }

 private:
  // Places a value where the parser stands: the whole document, the next
  // element of an array or the member whose key came last.
  template <typename Value>
  json* add(Value&& value) {
    if (++values_ > bounds_.maxValues) {
      tooMany_ = true;
      return nullptr;
    }
    if (open_.empty()) {
      root_ = json(std::forward<Value>(value));
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.emplace_back(std::forward<Value>(value));
      return &parent.back();
    }
    *member_ = json(std::forward<Value>(value));
    return member_;
  }

  bool open(json::value_t type) {
    if (open_.size() >= bounds_.maxDepth) {
      tooDeep_ = true;
      return false;
    }
    json* container = add(type);
    if (container == nullptr) return false;
    open_.push_back(container);
    return true;
  }

  const JsonBounds& bounds_;
  json root_;
  std::vector<json*> open_;  // the arrays and objects not yet closed, outermost first
  json* member_ = nullptr;
  uint64_t values_ = 0;
  bool tooDeep_ = false;
  bool tooMany_ = false;
  std::optional<std::string> syntax_;
  size_t syntaxByte_ = 0;
};

}  // namespace

uint64_t lineOfByte(std::string_view text, size_t byte) {
  byte = std::min(byte, text.size());
  return 1 + static_cast<uint64_t>(
                 std::count(text.begin(), text.begin() + static_cast<long>(byte), '\n'));
}

std::optional<json> readJsonDocument(std::string_view text, const JsonBounds& bounds,
                                     JsonFault& fault) {
  BoundedBuilder builder(bounds);
  if (json::sax_parse(text.begin(), text.end(), &builder)) return std::move(builder.root());
  if (builder.tooDeep()) {
    fault.line = lineOfByte(text, byteBeyondDepth(text, bounds.maxDepth));
    fault.what = "arrays and objects nested more than " + std::to_string(bounds.maxDepth) + " deep";
  } else if (builder.tooMany()) {
    fault.line = 0;
    fault.what = "more than " + std::to_string(bounds.maxValues) + " values";
  } else {
    fault.line = lineOfByte(text, builder.syntaxByte());
    fault.what = "not valid JSON: " + builder.syntax().value_or("cut short");
  }
  return std::nullopt;
}
