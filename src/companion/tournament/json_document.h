#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Reading untrusted JSON text into a value. The bounds hold while the value
// is built, so that no input, however deep or however many its values,
// reaches the library's recursive dump and comparison or fills memory.

// The deepest nesting of arrays and objects taken, as deep as the XML
// reader nests elements; the files battle-lab reads nest 3 deep.
inline constexpr size_t kMaxJsonDepth = 64;

struct JsonBounds {
  size_t maxDepth = kMaxJsonDepth;
  uint64_t maxValues = 0;  // values of every kind, arrays and objects included
};

// Why a text was not read: the line (from 1; 0 when no place is known) and
// what, which quotes the input only as a textExcerpt.
struct JsonFault {
  uint64_t line = 0;
  std::string what;
};

// The value of text, or nothing with fault filled in.
std::optional<nlohmann::json> readJsonDocument(std::string_view text, const JsonBounds& bounds,
                                               JsonFault& fault);

// The line of a byte of text, from 1.
uint64_t lineOfByte(std::string_view text, size_t byte);
