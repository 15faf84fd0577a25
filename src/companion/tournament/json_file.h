#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "companion/tournament/json_document.h"

// Reading a JSON file another program wrote, before its members are looked
// at: the size, the nesting and the number of values bounded, every failure
// a TournamentError naming the file (and the line where there is one).

struct JsonFileLimits {
  uint64_t maxBytes = 0;
  JsonBounds bounds;
  // Ends the message for a file beyond maxBytes: "not a tournament file".
  std::string_view refusal;
};

// The text of the file at path, of at most limits.maxBytes bytes.
std::string readJsonFileText(const std::string& path, const JsonFileLimits& limits);

// The value of text; displayName names it in messages.
nlohmann::json parseJsonFileText(std::string_view text, const std::string& displayName,
                                 const JsonFileLimits& limits);
