// The tournament reader and the figures of its page: the hand-written
// fixture's values, Wilson intervals against known figures, the ranking, and
// every kind of faulty file refused with one short message: bad JSON, too
// deep or too large, the wrong shape, and figures that contradict each other.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "companion/tournament/tournament_reader.h"
#include "companion/tournament/tournament_summary.h"
#include "companion/tournament/wilson_interval.h"
#include "test_support.h"

namespace {

using nlohmann::json;

// Checks the tournament code by reading one good file and by breaking that file in one place at a
// time. The good file is read once from disk and its values, ranking and derived rates are
// compared with figures worked out by hand. The refusal tests load the same file as a JSON value,
// edit a copy, turn it back into text and pass it to parseTournament through expectRefused, which
// checks the error. The expected numbers throughout depend on this fixture, so changing it means
// working them out again.
const std::string kFixture = std::string(COMPANION_FIXTURES_DIR) + "/tournament.json";

TEST(WilsonInterval, GivesTheKnownIntervals) {
  struct Case {
    uint64_t successes, trials;
    double low, high;
  };
  // The bounds are those of the 95% Wilson interval, to six decimals. For 0 of 10 the upper bound
  // is z² / (n + z²), with z² about 3.841459, so 3.841459 / 13.841459 = 0.277533. With 0 trials
  // there is nothing to divide by, and the expected interval is the whole range from 0 to 1.
  const Case cases[] = {
      {5, 10, 0.236593, 0.763407},  {0, 10, 0.0, 0.277533},      {10, 10, 0.722467, 1.0},
      {31, 40, 0.624969, 0.876839}, {6, 40, 0.070612, 0.290723}, {0, 0, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.successes) + "/" + std::to_string(c.trials));
    const RateInterval r = wilsonInterval(c.successes, c.trials);
    EXPECT_NEAR(r.low, c.low, 1e-6);
    EXPECT_NEAR(r.high, c.high, 1e-6);
    // The rate has to lie inside its own interval without any tolerance. At 0 of 10 and 10 of 10
    // the rate coincides with a bound, so a rounding error there would put it outside.
    EXPECT_LE(r.low, r.rate);
    EXPECT_GE(r.high, r.rate);
  }
}

TEST(Tournament, ReadsTheFixtureAndRanksItsEntries) {
  const Tournament t = readTournament(kFixture);
  // The seed is 6 below 2^32, so match 6 of a pair wraps round to seed 0 and match 7 gets seed 1.
  // The examples further down rely on this.
  EXPECT_EQ(t.seed, 4294967290u);
  EXPECT_EQ(t.matches, 10u);
  EXPECT_FALSE(t.shard.has_value());
  // The three sizes are asserted rather than expected because the lines below index into these
  // lists; a short list must end the test before it is read out of range.
  ASSERT_EQ(t.entries.size(), 3u);
  ASSERT_EQ(t.pairs.size(), 6u);
  ASSERT_EQ(t.skills.size(), 3u);
  EXPECT_EQ(t.entries[0].name, "火炎剣士レン");
  // Pairs stand in the order 1,2 then 1,3 then 2,1 then 2,3 then 3,1 then 3,2, so index 3 is entry
  // 2 as first side against entry 3.
  EXPECT_EQ(t.pairs[3].firstAhead, 1u);
  // Hit point totals are signed: a total over a pair's matches can fall below 0 and must be read
  // as such.
  EXPECT_EQ(t.pairs[0].secondHpTotal, -35);
  // Three entries make 3 * 2 = 6 ordered pairs, and 6 pairs of 10 matches make 60. Each entry
  // takes part in four of the pairs, hence its 40 matches.
  EXPECT_EQ(totalMatches(t), 60u);

  const std::vector<RankedEntry> ranked = rankEntries(t);
  ASSERT_EQ(ranked.size(), 3u);
  // The order follows the wins out of 40 matches each: entry 1 has 31, entry 3 has 19 and entry 2
  // has 6. It therefore differs from the order in the file.
  EXPECT_EQ(ranked[0].totals->entry, 1u);
  EXPECT_EQ(ranked[1].totals->entry, 3u);
  EXPECT_EQ(ranked[2].totals->entry, 2u);
  // Entry 1 won 16 of its 20 matches as first side and 15 of 20 as second.
  EXPECT_EQ(ranked[0].asFirst.successes, 16u);
  EXPECT_EQ(ranked[0].asFirst.trials, 20u);
  EXPECT_EQ(ranked[0].asSecond.successes, 15u);
  // Both sides together give 16 + 15 = 31 wins of 40, the same case as in the Wilson table above.
  EXPECT_NEAR(ranked[0].overall.low, 0.624969, 1e-6);

  const std::vector<SkillSummary> skills = skillSummaries(t);
  // The divisor is the number of matches, not of sides: 120 uses over 60 matches give 2.0, where
  // the 120 side-matches would give 1.0.
  EXPECT_DOUBLE_EQ(skills[0].usesPerMatch, 2.0);
  EXPECT_DOUBLE_EQ(skills[0].damagePerUse, 12.0);
  EXPECT_DOUBLE_EQ(skills[1].curePerUse, 10.0);
  // Wins are divided by the side-matches in which the skill was used, not by its uses: 5 wins in
  // 20 such side-matches give 0.25.
  EXPECT_DOUBLE_EQ(skills[1].winsWhenUsed.rate, 0.25);
  EXPECT_DOUBLE_EQ(skills[2].damagePerUse, 0.0);
  const PairIndex pairs(t);
  // The lookup takes entry numbers in playing order, so 2,3 and 3,2 are different records with
  // different counts. An entry against itself and an unknown entry both give a null pointer, which
  // callers must check before reading the record.
  EXPECT_EQ(pairs.find(2, 3)->boundedMatches, 1u);
  EXPECT_EQ(pairs.find(3, 2)->boundedMatches, 0u);
  EXPECT_EQ(pairs.find(2, 2), nullptr);
  EXPECT_EQ(pairs.find(2, 9), nullptr);
  // Against another entry over both orders: 1 won 6 of 10 as first against
  // 3 and 5 of 10 as second; 3 won 5 and 3 of the same 20.
  struct Against {
    uint64_t row, column, wins, matches;
  };
  // The last two rows ask for pairs that do not exist. The result is then 0 wins of 0 matches
  // instead of a failure, although the lookup itself returns null for them.
  for (const Against& a : {Against{1, 3, 11, 20}, Against{3, 1, 8, 20}, Against{2, 1, 0, 20},
                           Against{2, 2, 0, 0}, Against{2, 9, 0, 0}}) {
    SCOPED_TRACE(std::to_string(a.row) + " against " + std::to_string(a.column));
    const RateInterval rate = rateAgainst(pairs, a.row, a.column);
    EXPECT_EQ(rate.successes, a.wins);
    EXPECT_EQ(rate.trials, a.matches);
  }

  // The examples of the pair 2,3, the undecided match 6 of 3,2 played with
  // the seed that wrapped round to 0.
  const PairExamples& examples = t.pairs[3].examples;
  // The fields of an example are the match index, its seed and its turns. Match 0 carries the
  // tournament's own seed.
  EXPECT_EQ(examples[static_cast<size_t>(ExampleKind::FirstWins)],
            (ExampleMatch{0, 4294967290, 20}));
  // The seed is the tournament's seed plus the match index, modulo 2^32: 4294967290 + 7 =
  // 4294967297, which leaves 1.
  EXPECT_EQ(examples[static_cast<size_t>(ExampleKind::Bounded)], (ExampleMatch{7, 1, 12}));
  // An outcome that the pair did not have leaves its slot empty, so the optional must be tested
  // before it is read.
  EXPECT_FALSE(examples[static_cast<size_t>(ExampleKind::DoubleKnockout)].has_value());
  EXPECT_EQ(t.pairs[5].examples[static_cast<size_t>(ExampleKind::Undecided)],
            (ExampleMatch{6, 0, 50}));

  // 炎 split by holder: entry 1 used it 70 times in its 40 matches.
  ASSERT_EQ(t.entrySkills.size(), 4u);
  // Each summary points to the entry, the skill and the totals it was made from, so names can be
  // read without another lookup. The pointers lead to existing records, and the tournament has to
  // outlive the summaries.
  const std::vector<EntrySkillSummary> held = entrySkillSummaries(t);
  EXPECT_EQ(held[0].entry->name, "火炎剣士レン");
  EXPECT_EQ(held[0].skill->shortname, "炎");
  EXPECT_DOUBLE_EQ(held[0].usesPerMatch, 1.75);
  EXPECT_DOUBLE_EQ(held[0].damagePerUse, 12.0);
  EXPECT_DOUBLE_EQ(held[0].winsWhenUsed.rate, 0.8);
  // Entry 2 is the only holder of the second skill, so its cure per use equals the figure for the
  // skill as a whole.
  EXPECT_DOUBLE_EQ(held[1].curePerUse, 10.0);
  // A holder that did not use its skill still has a record and a summary; it is not dropped from
  // the list.
  EXPECT_EQ(held[3].totals->uses, 0u);
}

TEST(Tournament, ReadsAShardField) {
  json document = json::parse(test_support::readFile(kFixture));
  // A single shard of one plays all the matches, so the fixture's counts of 10 per pair still fit.
  // A value such as 2/3 would make those same counts contradictory.
  document["shard"] = "1/1";
  EXPECT_EQ(parseTournament(document.dump(), "t.json").shard, "1/1");
}

// A faulty file and the start of the one message it must give.
struct FaultyFile {
  // Names the case in the test output, since all the cases of a table run in one loop.
  const char* what;
  std::string text;
  // Compared as a prefix, so a case may leave out the tail of a long message or the JSON library's
  // own wording.
  std::string message;
};

// The longest message a faulty file may give: the file's name, the place
// and what is wrong, quoting the input only in short excerpts.
constexpr size_t kMaxMessageBytes = 200;

// Parses the text and requires a TournamentError. A different exception type is not caught here,
// so it leaves the function and fails the test, which keeps errors of the JSON library from
// passing as the reader's own.
void expectRefused(const FaultyFile& c) {
  SCOPED_TRACE(c.what);
  try {
    parseTournament(c.text, "t.json");
    // This failure is not fatal, so the remaining cases of the table still run.
    ADD_FAILURE() << "accepted";
  } catch (const TournamentError& e) {
    const std::string message = e.what();
    // If the message is shorter than the expected start, substr returns what there is and the
    // comparison fails, without reading past the end.
    EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_LE(message.size(), kMaxMessageBytes) << message;
  }
}

// The fixture with one edit, as JSON text.
class TournamentFile : public ::testing::Test {
 protected:
  template <typename Edit>
  std::string edited(Edit edit) const {
    // The edit works on a copy, so one case cannot leave its fault behind for the next.
    json document = good;
    edit(document);
    return document.dump(2);
  }
  // GoogleTest builds a new fixture object for each test, so the file is read and parsed again for
  // each one.
  const json good = json::parse(test_support::readFile(kFixture));
};

TEST_F(TournamentFile, RefusesFaultyFilesWithOneMessage) {
  // The syntax faults are written as raw text because an edited JSON value can only be written out
  // as valid JSON. The other cases start from the good file, so the one edit is the only fault to
  // report.
  const FaultyFile cases[] = {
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
      {"a shard that is no text", edited([](json& d) {
         // The nested braces make a JSON object with two members, so this tests a shard of the
         // wrong type, not a badly written string.
         d["shard"] = json{{"index", 2}, {"count", 3}};
       }),
       "t.json: shard: is not a string"},
      {"a shard that is not K/N", edited([](json& d) { d["shard"] = "2of3"; }),
       "t.json: shard: \"2of3\" is not K/N with 1 <= K <= N <= 1000000"},
  };
  for (const FaultyFile& c : cases) expectRefused(c);
  // A file that cannot be read must give the same exception type as a faulty one, so callers need
  // only one handler.
  EXPECT_THROW(readTournament("/nonexistent.json"), TournamentError);
}

// Nesting is bounded while the value is built, at the XML reader's 64;
// what a message quotes of the input is a short excerpt with its control
// bytes and non-ASCII bytes written out.
TEST_F(TournamentFile, BoundsWhatItReadsAndWhatItQuotes) {
  // Gives the opening brackets and then as many closing ones: depth 3 gives [[[]]].
  const auto nested = [](size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  std::string fixtureText = test_support::readFile(kFixture);
  // Inserts the shard into the text itself, so no deeply nested JSON value has to be built and
  // written out here. The fixture must contain the "entries" key indented by two spaces; otherwise
  // find returns npos and insert throws.
  const auto withShard = [&](const std::string& shard) {
    std::string text = fixtureText;
    text.insert(text.find("  \"entries\""), "  \"shard\": " + shard + ",\n");
    return text;
  };
  // One zero is there from the start and the loop adds as many as the bound allows, so the array
  // holds at least one value too many.
  std::string manyValues = "[0";
  for (uint64_t i = 0; i < maxTournamentJsonValues(); ++i) manyValues += ",0";
  manyValues += "]";
  const std::string longToken(100000, 'x');
  // The top-level object counts as a level. A shard nested 63 deep therefore reaches exactly 64,
  // passes the depth check and is refused only for its type, while 64 levels inside an object make
  // 65.
  const FaultyFile cases[] = {
      {"a shard nested 70000 deep", withShard(nested(70000)),
       "t.json: line 6: arrays and objects nested more than 64 deep"},
      {"nested 65 deep", nested(65), "t.json: line 1: arrays and objects nested more than 64 deep"},
      {"brackets in strings do not count",
       "{\"a\": \"" + std::string(100, '[') + "\", \"b\": " + nested(64) + "}",
       "t.json: line 1: arrays and objects nested more than 64 deep"},
      {"a shard nested 63 deep, 64 in all", withShard(nested(63)),
       "t.json: shard: is not a string"},
      {"more values than any tournament holds", std::string(manyValues),
       "t.json: more than " + std::to_string(maxTournamentJsonValues()) + " values"},
      {"an unterminated string of 100000 bytes", "{\"seed\": \"" + longToken,
       "t.json: line 1: not valid JSON: syntax error while parsing value - invalid string: "
       "missing closing quote; last read: '\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
      {"a number of 5000 digits", "{\n  \"seed\": 1" + std::string(5000, '0') + "\n}",
       "t.json: line 2: not valid JSON: number overflow parsing "
       "'10000000000000000000000000000000...'"},
      {"a shard of control bytes and Japanese",
       edited([](json& d) { d["shard"] = "\x01\x1b[2J火炎" + std::string(100, 'y'); }),
       "t.json: shard: \"\\x01\\x1b[2J\\xe7\\x81\\xab\\xe7\\x82\\x8eyyyyyyyyyyyyyyyyyyyyy...\" "
       "is not K/N"},
  };
  for (const FaultyFile& c : cases) expectRefused(c);
  // Exactly at the bound the library's value is built and read.
  json deepest = good;
  // 63 arrays inside the top-level object are 64 levels. The key is one the reader does not know,
  // so the result must equal that of the unedited file.
  deepest["unknown"] = json::parse(nested(63));
  EXPECT_EQ(parseTournament(deepest.dump(), "t.json"), parseTournament(good.dump(), "t.json"));
}

// Every relation between the figures that a written file keeps, each broken
// once in the fixture (3 entries, 6 pairs of 10 matches, 3 skills), named by
// its record.
TEST_F(TournamentFile, RefusesFiguresThatContradictEachOther) {
  // Makes n entries numbered from 1 with all counts 0. The outcomes of each still add up to its
  // matches, so only the length of the list can be at fault.
  const auto entries = [](size_t n) {
    json list = json::array();
    for (size_t i = 1; i <= n; ++i) {
      list.push_back({{"entry", i},
                      {"name", "e"},
                      {"matches", 0},
                      {"wins", 0},
                      {"losses", 0},
                      {"double_knockouts", 0},
                      {"undecided", 0},
                      {"ahead_on_points", 0}});
    }
    return list;
  };
  // Checks run in an order, and the first one that fails gives the message. An edit that targets a
  // later check therefore also changes whatever figures are needed to satisfy the earlier ones,
  // which is why several cases set two fields.
  const FaultyFile cases[] = {
      // The tournament as a whole.
      {"no matches per pair", edited([](json& d) { d["matches"] = 0; }),
       "t.json: matches: is not from 1 to 4294967296"},
      {"more matches than seeds", edited([](json& d) { d["matches"] = 4294967297ull; }),
       "t.json: matches: is not from 1 to 4294967296"},
      {"one entry", edited([&](json& d) {
         d["entries"] = entries(1);
         // One entry makes no ordered pair, so the pairs are emptied to match.
         d["pairs"] = json::array();
       }),
       "t.json: entries: holds 1 entries: a tournament has 2 to 128"},
      {"129 entries", edited([&](json& d) { d["entries"] = entries(129); }),
       "t.json: entries: holds 129 entries: a tournament has 2 to 128"},
      {"more pairs than ordered pairs",
       edited([](json& d) { d["pairs"].push_back(d["pairs"][0]); }),
       "t.json: pairs: holds 7 pairs: 3 entries make 6 ordered pairs"},
      {"101 skills", edited([](json& d) {
         // Adds 98 skills to the 3 in the fixture. Each copy gets the number of its place, so the
         // numbering stays right and only the count is too high.
         for (size_t i = 4; i <= 101; ++i) {
           json skill = d["skills"][2];
           skill["skill"] = i;
           d["skills"].push_back(skill);
         }
       }),
       "t.json: skills: holds 101 skills: a catalogue has at most 100"},
      // Entries.
      {"entry 0", edited([](json& d) { d["entries"][0]["entry"] = 0; }),
       "t.json: entries[0]: entry 0: entries are counted from 1"},
      {"an entry twice", edited([](json& d) { d["entries"][2]["entry"] = 1; }),
       "t.json: entries[2]: entry 1 appears twice"},
      {"outcomes that do not add up", edited([](json& d) { d["entries"][0]["wins"] = 30; }),
       "t.json: entries[0]: wins, losses, double_knockouts and undecided do not add up to matches"},
      {"ahead of more than the undecided",
       edited([](json& d) { d["entries"][1]["ahead_on_points"] = 4; }),
       "t.json: entries[1]: ahead_on_points exceeds undecided"},
      // Pairs.
      {"a pair of one entry", edited([](json& d) { d["pairs"][0]["second"] = 1; }),
       "t.json: pairs[0]: first and second are the same entry"},
      {"an unknown entry", edited([](json& d) { d["pairs"][0]["second"] = 9; }),
       "t.json: pairs[0]: names an entry that is not in entries"},
      {"a pair twice", edited([](json& d) { d["pairs"][1] = d["pairs"][0]; }),
       "t.json: pairs[1]: the pair appears twice"},
      {"a pair missing", edited([](json& d) { d["pairs"].erase(5); }),
       "t.json: pairs: the pair 3,2 is missing"},
      {"points that do not add up", edited([](json& d) { d["pairs"][3]["even"] = 0; }),
       "t.json: pairs[3]: first_ahead, second_ahead and even do not add up to undecided"},
      {"a count that wraps round", edited([](json& d) {
         // In 64 bits, 18446744073709551615 + 11 wraps round to 10, exactly the pair's number of
         // matches. A plain sum would accept these counts, so the check has to notice the
         // overflow.
         d["pairs"][0]["first_wins"] = 18446744073709551615ull;
         d["pairs"][0]["second_wins"] = 11;
       }),
       "t.json: pairs[0]: first_wins, second_wins, double_knockouts and undecided do not add up to "
       "matches"},
      {"more matches than the tournament plays", edited([](json& d) {
         // Matches and first_wins rise together, so the outcomes still add up and the figure is
         // refused against the tournament's 10 per pair.
         d["pairs"][0]["matches"] = 11;
         d["pairs"][0]["first_wins"] = 11;
       }),
       "t.json: pairs[0]: matches is 11, but the tournament plays 10 per pair"},
      {"more matches than the shard plays", edited([](json& d) { d["shard"] = "2/3"; }),
       "t.json: pairs[0]: matches is 10, but shard 2/3 plays 3 of 10 matches per pair"},
      {"more bounded matches than matches",
       edited([](json& d) { d["pairs"][0]["bounded_matches"] = 11; }),
       "t.json: pairs[0]: bounded_matches exceeds matches"},
      {"less than a turn a match", edited([](json& d) { d["pairs"][0]["turns_total"] = 9; }),
       "t.json: pairs[0]: turns_total is less than its matches played"},
      {"undecided matches shorter than 50 turns",
       edited([](json& d) { d["pairs"][3]["turns_total"] = 58; }),
       "t.json: pairs[3]: turns_total is less than its matches played"},
      {"more than 50 turns a match", edited([](json& d) { d["pairs"][0]["turns_total"] = 501; }),
       "t.json: pairs[0]: turns_total exceeds 50 turns a match"},
      {"more hit points than 32 bits hold",
       edited([](json& d) { d["pairs"][0]["first_hp_total"] = 10 * 2147483647ll + 1; }),
       "t.json: pairs[0]: first_hp_total is beyond 32-bit hit points in each match"},
      {"fewer hit points than 32 bits hold",
       edited([](json& d) { d["pairs"][5]["second_hp_total"] = 10 * -2147483648ll - 1; }),
       "t.json: pairs[5]: second_hp_total is beyond 32-bit hit points in each match"},
      // Entries against their pairs.
      {"matches that are not the pairs'", edited([](json& d) {
         // The extra undecided match keeps the entry's own sum right at 41, so only the comparison
         // with its pairs, which give 40, can fail.
         d["entries"][0]["matches"] = 41;
         d["entries"][0]["undecided"] = 1;
       }),
       "t.json: entries[0]: matches are not the sum of its pairs' matches"},
      {"wins that are not the pairs'", edited([](json& d) {
         // One win more and one loss fewer leave the entry's total at 40.
         d["entries"][2]["wins"] = 20;
         d["entries"][2]["losses"] = 16;
       }),
       "t.json: entries[2]: wins are not the sum of its pairs' wins"},
      {"losses that are not the pairs'", edited([](json& d) {
         // The lost loss becomes a double knockout, so the total and the wins stay right and the
         // losses are the first figure to differ.
         d["entries"][2]["losses"] = 16;
         d["entries"][2]["double_knockouts"] = 2;
       }),
       "t.json: entries[2]: losses are not the sum of its pairs' losses"},
      {"points that are not the pairs'",
       edited([](json& d) { d["entries"][1]["ahead_on_points"] = 1; }),
       "t.json: entries[1]: ahead_on_points are not the sum of its pairs' ahead_on_points"},
      // Skills.
      {"a skill out of place", edited([](json& d) { d["skills"][1]["skill"] = 3; }),
       "t.json: skills[1]: skill 3 where skill 2 belongs"},
      {"more wins than uses", edited([](json& d) { d["skills"][1]["wins_when_used"] = 21; }),
       "t.json: skills[1]: wins_when_used exceeds matches_used"},
      {"more matches used than uses", edited([](json& d) { d["skills"][1]["matches_used"] = 31; }),
       "t.json: skills[1]: matches_used exceeds uses"},
      {"more uses than 32 bits count",
       edited([](json& d) { d["skills"][1]["uses"] = 20 * 2147483647ull + 1; }),
       "t.json: skills[1]: uses exceeds 2147483647 in each of its matches_used"},
      {"more side-matches than played", edited([](json& d) {
         // The uses are raised as well because 121 side-matches would otherwise exceed the skill's
         // 120 uses, which is checked earlier. The limit of 120 is two sides in each of 60
         // matches.
         d["skills"][0]["matches_used"] = 121;
         d["skills"][0]["uses"] = 200;
       }),
       "t.json: skills[0]: matches_used exceeds the 120 side-matches played"},
      {"more wins than matches won", edited([](json& d) { d["skills"][0]["wins_when_used"] = 57; }),
       "t.json: skills[0]: wins_when_used exceeds the 56 matches won"},
      // Examples against their pair's counts and matches.
      {"no examples", edited([](json& d) { d["pairs"][0].erase("examples"); }),
       "t.json: pairs[0].examples: is missing"},
      {"examples that are no object", edited([](json& d) { d["pairs"][0]["examples"] = 1; }),
       "t.json: pairs[0].examples: is not an object"},
      {"an example that is no object",
       edited([](json& d) { d["pairs"][0]["examples"]["first_wins"] = 0; }),
       "t.json: pairs[0].examples.first_wins: is not an object"},
      {"an example without turns",
       edited([](json& d) { d["pairs"][0]["examples"]["first_wins"].erase("turns"); }),
       "t.json: pairs[0].examples.first_wins.turns: is missing"},
      {"the example of a kind the pair counts missing",
       edited([](json& d) { d["pairs"][1]["examples"].erase("double_knockout"); }),
       "t.json: pairs[1].examples.double_knockout: is missing, though the pair counts such "
       "matches"},
      {"an example of a kind the pair counts none of", edited([](json& d) {
         // The copy is a well-formed example with a valid match, seed and turns, so it is refused
         // only because the pair counts no bounded match.
         d["pairs"][0]["examples"]["bounded"] = d["pairs"][0]["examples"]["first_wins"];
       }),
       "t.json: pairs[0].examples.bounded: is there, though the pair counts no such match"},
      {"an example beyond the matches",
       edited([](json& d) { d["pairs"][0]["examples"]["first_wins"]["match"] = 10; }),
       "t.json: pairs[0].examples.first_wins: match 10 is not one of the tournament's matches"},
      {"an example that is not the seed of its match",
       edited([](json& d) { d["pairs"][3]["examples"]["bounded"]["seed"] = 4294967297ull; }),
       "t.json: pairs[3].examples.bounded: seed 4294967297 is not the seed of match 7 (seed + "
       "match, modulo 2^32)"},
      {"an example of no turn",
       edited([](json& d) { d["pairs"][0]["examples"]["first_wins"]["turns"] = 0; }),
       "t.json: pairs[0].examples.first_wins: turns is not from 1 to 50"},
      {"an example past the last turn",
       edited([](json& d) { d["pairs"][0]["examples"]["first_wins"]["turns"] = 51; }),
       "t.json: pairs[0].examples.first_wins: turns is not from 1 to 50"},
      // Entry skills against their entries and skills.
      {"a holder that is no entry", edited([](json& d) { d["entry_skills"][3]["entry"] = 4; }),
       "t.json: entry_skills[3]: names an entry that is not in entries"},
      {"a holder of no skill", edited([](json& d) { d["entry_skills"][3]["skill"] = 4; }),
       "t.json: entry_skills[3]: skill 4 is not in skills"},
      {"holders out of order",
       edited([](json& d) { std::swap(d["entry_skills"][2], d["entry_skills"][3]); }),
       "t.json: entry_skills[3]: is not after the record before it (by entry, then skill)"},
      {"a holder twice", edited([](json& d) { d["entry_skills"][3] = d["entry_skills"][2]; }),
       "t.json: entry_skills[3]: is not after the record before it"},
      {"a holder's wins beyond its uses",
       edited([](json& d) { d["entry_skills"][1]["wins_when_used"] = 21; }),
       "t.json: entry_skills[1]: wins_when_used exceeds matches_used"},
      {"a holder's matches beyond its uses",
       edited([](json& d) { d["entry_skills"][1]["matches_used"] = 31; }),
       "t.json: entry_skills[1]: matches_used exceeds uses"},
      {"a holder's matches beyond the entry's", edited([](json& d) {
         // Both figures go to 41, so the record agrees with itself but exceeds the 40 matches of
         // its entry. This is reported before the sums over the holders are compared.
         d["entry_skills"][1]["matches_used"] = 41;
         d["entry_skills"][1]["uses"] = 41;
       }),
       "t.json: entry_skills[1]: matches_used exceeds the entry's matches"},
      {"a holder's wins beyond the entry's",
       edited([](json& d) { d["entry_skills"][1]["wins_when_used"] = 7; }),
       "t.json: entry_skills[1]: wins_when_used exceeds the entry's wins"},
      {"holders whose uses are not the skill's",
       edited([](json& d) { d["entry_skills"][0]["uses"] = 71; }),
       "t.json: skills[0]: uses is not the sum of its holders' uses in entry_skills"},
      {"holders whose cure is not the skill's",
       edited([](json& d) { d["entry_skills"][1]["cure"] = -300; }),
       "t.json: skills[1]: cure is not the sum of its holders' cure in entry_skills"},
      {"no holders of a used skill", edited([](json& d) { d["entry_skills"] = json::array(); }),
       "t.json: skills[0]: uses is not the sum of its holders' uses in entry_skills"},
  };
  for (const FaultyFile& c : cases) expectRefused(c);
  // The edges themselves are figures a tournament can have.
  const std::string edges[] = {
      edited([](json& d) { d["pairs"][3]["turns_total"] = 59; }),
      edited([](json& d) { d["pairs"][0]["turns_total"] = 500; }),
      edited([](json& d) { d["pairs"][0]["first_hp_total"] = 10 * 2147483647ll; }),
      edited([](json& d) { d["pairs"][5]["second_hp_total"] = 10 * -2147483648ll; }),
      edited([](json& d) {
        // The skill was used in 20 side-matches, so 20 * 2147483647 is the highest count allowed.
        // Its only holder gets the same value in the next line, or the sum over the holders would
        // no longer match.
        d["skills"][1]["uses"] = 20 * 2147483647ull;
        d["entry_skills"][1]["uses"] = 20 * 2147483647ull;
      }),
      // Every side-match and every win, each holder at its entry's bounds.
      edited([](json& d) {
        // Three entries with 40 matches each fill all 120 side-matches, and their wins 31 + 6 + 19
        // make 56.
        d["skills"][0]["matches_used"] = 120;
        d["skills"][0]["wins_when_used"] = 56;
        // Entry 2 does not hold this skill in the fixture, so it gets a copy of entry 1's record.
        // Its damage is set to 0 to leave the skill's damage total unchanged.
        json second = d["entry_skills"][0];
        second["entry"] = 2;
        second["damage"] = 0;
        // Records must stay sorted by entry, then skill. Position 1 puts the new record after
        // entry 1 and before entry 2's record of the second skill.
        d["entry_skills"].insert(d["entry_skills"].begin() + 1, second);
        // Place 2 is left out: after the insertion it holds entry 2's record of the other skill.
        for (const auto& [place, wins] : {std::pair{0, 31}, std::pair{1, 6}, std::pair{3, 19}}) {
          // Three holders with 40 uses each give 120, which is the skill's total already in the
          // fixture.
          d["entry_skills"][place]["uses"] = 40;
          d["entry_skills"][place]["matches_used"] = 40;
          d["entry_skills"][place]["wins_when_used"] = wins;
        }
      }),
      edited([](json& d) {
        // The largest signed 64-bit value. The other holder of this skill did 600 damage, so the
        // first gets the rest, and adding up the holders reaches the limit without passing it.
        d["skills"][0]["damage"] = 9223372036854775807ll;
        d["entry_skills"][0]["damage"] = 9223372036854775807ll - 600;
      }),
  };
  // The turn bounds among these follow from the 50-turn limit: 59 is one undecided match of 50
  // turns plus nine matches of one turn, and 500 is ten matches of 50. One step further in either
  // direction is refused in the table above.
  for (const std::string& text : edges) EXPECT_NO_THROW(parseTournament(text, "t.json")) << text;
}

}  // namespace
