// The tournament reader and the figures of its page: the hand-written
// fixture's values, Wilson intervals against known figures, the ranking, and
// every kind of faulty file refused with one message.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "companion/tournament_reader.h"
#include "companion/tournament_summary.h"
#include "companion/wilson_interval.h"
#include "test_support.h"

namespace {

using nlohmann::json;

const std::string kFixture = std::string(COMPANION_FIXTURES_DIR) + "/tournament.json";

TEST(WilsonInterval, GivesTheKnownIntervals) {
  struct Case {
    uint64_t successes, trials;
    double low, high;
  };
  const Case cases[] = {
      {5, 10, 0.236593, 0.763407},  {0, 10, 0.0, 0.277533},      {10, 10, 0.722467, 1.0},
      {31, 40, 0.624969, 0.876839}, {6, 40, 0.070612, 0.290723}, {0, 0, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.successes) + "/" + std::to_string(c.trials));
    const RateInterval r = wilsonInterval(c.successes, c.trials);
    EXPECT_NEAR(r.low, c.low, 1e-6);
    EXPECT_NEAR(r.high, c.high, 1e-6);
    EXPECT_LE(r.low, r.rate);
    EXPECT_GE(r.high, r.rate);
  }
}

TEST(Tournament, ReadsTheFixtureAndRanksItsEntries) {
  const Tournament t = readTournament(kFixture);
  EXPECT_EQ(t.seed, 4294967290u);
  EXPECT_EQ(t.matches, 10u);
  EXPECT_FALSE(t.shard.has_value());
  ASSERT_EQ(t.entries.size(), 3u);
  ASSERT_EQ(t.pairs.size(), 6u);
  ASSERT_EQ(t.skills.size(), 3u);
  EXPECT_EQ(t.entries[0].name, "火炎剣士レン");
  EXPECT_EQ(t.pairs[3].firstAhead, 1u);
  EXPECT_EQ(t.pairs[0].secondHpTotal, -35);
  EXPECT_EQ(totalMatches(t), 60u);

  const std::vector<RankedEntry> ranked = rankEntries(t);
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(ranked[0].totals->entry, 1u);
  EXPECT_EQ(ranked[1].totals->entry, 3u);
  EXPECT_EQ(ranked[2].totals->entry, 2u);
  // Entry 1 won 16 of its 20 matches as first side and 15 of 20 as second.
  EXPECT_EQ(ranked[0].asFirst.successes, 16u);
  EXPECT_EQ(ranked[0].asFirst.trials, 20u);
  EXPECT_EQ(ranked[0].asSecond.successes, 15u);
  EXPECT_NEAR(ranked[0].overall.low, 0.624969, 1e-6);

  const std::vector<SkillSummary> skills = skillSummaries(t);
  EXPECT_DOUBLE_EQ(skills[0].usesPerMatch, 2.0);
  EXPECT_DOUBLE_EQ(skills[0].damagePerUse, 12.0);
  EXPECT_DOUBLE_EQ(skills[1].curePerUse, 10.0);
  EXPECT_DOUBLE_EQ(skills[1].winsWhenUsed.rate, 0.25);
  EXPECT_DOUBLE_EQ(skills[2].damagePerUse, 0.0);
  EXPECT_EQ(findPair(t, 2, 3)->boundedMatches, 1u);
  EXPECT_EQ(findPair(t, 2, 2), nullptr);
}

TEST(Tournament, ReadsAShardField) {
  json document = json::parse(test_support::readFile(kFixture));
  document["shard"] = "2/3";
  EXPECT_EQ(parseTournament(document.dump(), "t.json").shard, "2/3");
  document["shard"] = json{{"index", 2}, {"count", 3}};
  EXPECT_EQ(parseTournament(document.dump(), "t.json").shard, R"({"count":3,"index":2})");
}

TEST(Tournament, RefusesFaultyFilesWithOneMessage) {
  const json good = json::parse(test_support::readFile(kFixture));
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const auto edited = [&](auto edit) {
    json document = good;
    edit(document);
    return document.dump(2);
  };
  const Case cases[] = {
      {"not JSON", "{\n  \"seed\": 1,\n  oops\n}", "t.json: line 3: not valid JSON: "},
      {"a number beyond a double", "{\n  \"seed\": 1,\n  \"matches\": 1e999\n}",
       "t.json: line 3: not valid JSON: number overflow parsing '1e999'"},
      {"not an object", "[1, 2]", "t.json: the top level: is not an object"},
      {"missing seed", edited([](json& d) { d.erase("seed"); }), "t.json: seed: is missing"},
      {"seed beyond 32 bits", edited([](json& d) { d["seed"] = 4294967296ull; }),
       "t.json: seed: is beyond 32 bits"},
      {"negative count", edited([](json& d) { d["matches"] = -1; }),
       "t.json: matches: is not a whole number of 0 or more"},
      {"text for a number", edited([](json& d) { d["pairs"][2]["first_wins"] = "0"; }),
       "t.json: pairs[2].first_wins: is not a whole number of 0 or more"},
      {"fraction for a total", edited([](json& d) { d["pairs"][0]["first_hp_total"] = 1.5; }),
       "t.json: pairs[0].first_hp_total: is not a whole number"},
      {"number for a name", edited([](json& d) { d["entries"][1]["name"] = 2; }),
       "t.json: entries[1].name: is not a string"},
      {"entries not an array", edited([](json& d) { d["entries"] = json::object(); }),
       "t.json: entries: is not an array"},
      {"bad digest", edited([](json& d) { d["roster_sha256"] = "abc"; }),
       "t.json: roster_sha256: is not a SHA-256 digest (64 lower-case hex digits)"},
      {"outcomes that do not add up", edited([](json& d) { d["entries"][0]["wins"] = 30; }),
       "t.json: entries[0]: wins, losses, double_knockouts and undecided do not add up to matches"},
      {"points that do not add up", edited([](json& d) { d["pairs"][3]["even"] = 0; }),
       "t.json: pairs[3]: first_ahead, second_ahead and even do not add up to undecided"},
      {"a count that wraps round", edited([](json& d) {
         d["pairs"][0]["first_wins"] = 18446744073709551615ull;
         d["pairs"][0]["second_wins"] = 11;
       }),
       "t.json: pairs[0]: first_wins, second_wins, double_knockouts and undecided do not add up to "
       "matches"},
      {"a pair of one entry", edited([](json& d) { d["pairs"][0]["second"] = 1; }),
       "t.json: pairs[0]: first and second are the same entry"},
      {"an unknown entry", edited([](json& d) { d["pairs"][0]["second"] = 9; }),
       "t.json: pairs[0]: names an entry that is not in entries"},
      {"a pair twice", edited([](json& d) { d["pairs"][1] = d["pairs"][0]; }),
       "t.json: pairs[1]: the pair appears twice"},
      {"an entry twice", edited([](json& d) { d["entries"][2]["entry"] = 1; }),
       "t.json: entries[2]: entry 1 appears twice"},
      {"more wins than uses", edited([](json& d) { d["skills"][1]["wins_when_used"] = 21; }),
       "t.json: skills[1]: wins_when_used exceeds matches_used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      parseTournament(c.text, "t.json");
      ADD_FAILURE() << "accepted";
    } catch (const TournamentError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
  EXPECT_THROW(readTournament("/nonexistent.json"), TournamentError);
}

}  // namespace
