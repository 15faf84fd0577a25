#pragma once

// What the tests of the files of figures share: the inputs the examples
// make, played from, and a file spoilt in one place, which the reader must
// refuse with one line naming the place.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "battle/run_battle.h"
#include "companion/tournament/json_fields.h"
#include "companion/variants/variant.h"
#include "companion/variants/variants_reader.h"
#include "test_support.h"

namespace figures_file_support {

// The examples' catalogue and roster, ready to play.
inline PlayInputs exampleInputs() {
  test_support::TempDir folder;
  test_support::placeExamples(folder);
  RunFiles files;
  EXPECT_TRUE(loadRunFiles(folder.path().string(), files));
  return playInputsOf(std::move(files));
}

// One way to spoil a file, and the start of the message it must draw.
struct Spoiled {
  const char* what;
  std::function<void(nlohmann::json&)> spoil;
  std::string message;
};

// text, spoilt as c says, is refused as f.json with c's message, on one
// line.
inline void expectRefused(const std::string& text, const Spoiled& c) {
  SCOPED_TRACE(c.what);
  nlohmann::json document = nlohmann::json::parse(text);
  c.spoil(document);
  try {
    parseFiguresFile(document.dump(1), "f.json");
    ADD_FAILURE() << "accepted";
  } catch (const TournamentError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
  }
}

}  // namespace figures_file_support
