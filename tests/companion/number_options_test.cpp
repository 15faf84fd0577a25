// battle-lab's number options as users type them: always decimal (a leading
// 0 is no octal: 010 is ten, 09 is nine), one message naming the option for
// any other text, and an empty entry of a list refused instead of skipped.

#include "companion/commands/number_options.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each test row pairs an argument list with one expected string, and parse turns either outcome
// into such a string: the values that were set, or the parser's error message. One equality check
// therefore covers accepted and refused text alike. Parsed receives the values, and its defaults
// mean "not given": an empty optional, 0 or an empty list. parse reads them back after the run to
// decide what to report.
struct Parsed {
  // Optional because 0 is a valid seed: "--seed 0" has to show as "seed=0", not as nothing.
  std::optional<uint32_t> seed;
  // Plain 0 can mean "not given" here, since the option's range starts at 1.
  uint64_t matches = 0;
  unsigned jobs = 0;
  std::vector<size_t> entries;
  std::vector<size_t> pair;
  std::optional<Shard> shard;
  // Signed, since "-05" has to come back as -5.
  std::optional<int64_t> turn;
};

std::string listText(const std::vector<size_t>& list) {
  std::string text;
  // The parentheses matter: without them the first value would yield only "", text would stay
  // empty, and every later value would be lost the same way.
  for (const size_t value : list) text += (text.empty() ? "" : ",") + std::to_string(value);
  return text;
}

// What a parse set, "name=value" for each option given, or the message of
// the parse error.
std::string parse(const std::vector<std::string>& arguments) {
  // Fresh for every call, so no value carries over between cases, and declared before app so that
  // it outlives the options registered on it.
  Parsed parsed;
  CLI::App app;
  addSeedOption(app, parsed.seed, "");
  // The range and the noun both show up in the refusal: "-m 101" gives "'101' is no match count (a
  // whole number from 1 to 100)", under the long name --matches.
  addCountOption(app, "--matches,-m", parsed.matches, "match count", 1, 100, "");
  addJobsOption(app, parsed.jobs, "");
  // A count of 0 accepts lists of differing length ("3" and "010,2"), while the 2 for --pair
  // refuses "1" and "1,2,3".
  addEntriesOption(app, "--entries", parsed.entries, 0, "");
  addEntriesOption(app, "--pair", parsed.pair, 2, "");
  addShardOption(app, parsed.shard, "");
  addTurnOption(app, parsed.turn, "");
  // CLI11 takes argv[0] as the program's name, so the options start at index 1.
  std::vector<const char*> argv{"test"};
  // The pointers borrow from arguments, which stays unchanged until the parse is over.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    return e.what();
  }
  std::string set;
  const auto add = [&set](const std::string& item) { set += (set.empty() ? "" : " ") + item; };
  // The output follows the order of these checks, not that of the command line.
  if (parsed.seed) add("seed=" + std::to_string(*parsed.seed));
  if (parsed.matches != 0) add("matches=" + std::to_string(parsed.matches));
  if (parsed.jobs != 0) add("jobs=" + std::to_string(parsed.jobs));
  if (!parsed.entries.empty()) add("entries=" + listText(parsed.entries));
  if (!parsed.pair.empty()) add("pair=" + listText(parsed.pair));
  if (parsed.shard) add("shard=" + shardText(*parsed.shard));
  if (parsed.turn) add("turn=" + std::to_string(*parsed.turn));
  return set;
}

struct Case {
  // Needs at least two items: both tests read the first two for their trace.
  std::vector<std::string> arguments;
  std::string expected;  // what was set, or the error
};

TEST(NumberOptions, AreReadOnceAsDecimal) {
  // The values tell decimal from octal: "0100" would be 64 in octal, not 100, and "011" would be
  // 9. 4294967295 is the largest 32-bit seed.
  const Case cases[] = {
      {{"--seed", "010"}, "seed=10"},
      {{"--seed", "09"}, "seed=9"},
      {{"--seed", "0"}, "seed=0"},
      {{"--seed", "4294967295"}, "seed=4294967295"},
      {{"--matches", "010"}, "matches=10"},
      {{"-m", "0100"}, "matches=100"},
      {{"--jobs", "01"}, "jobs=1"},
      {{"-j", "08"}, "jobs=8"},
      {{"--entries", "010,2"}, "entries=10,2"},
      {{"--entries", "3"}, "entries=3"},
      {{"--pair", "01,09"}, "pair=1,9"},
      {{"--shard", "010/010"}, "shard=10/10"},
      {{"--shard", "09/10"}, "shard=9/10"},
      {{"--turn", "011"}, "turn=11"},
      {{"--turn", "-05"}, "turn=-5"},
      {{"--turn", "+7"}, "turn=7"},
      {{"--seed", "1", "--matches", "2", "--jobs", "3"}, "seed=1 matches=2 jobs=3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    EXPECT_EQ(parse(c.arguments), c.expected);
  }
}

TEST(NumberOptions, RefuseOtherTextNamingTheOption) {
  // Limits are crossed by one where possible: 4294967296, 101 and "01025", which is 1025 despite
  // its leading 0. An empty entry quotes the whole list, a bad entry only itself ("1,0" quotes
  // '0'). "1," for --pair reports the empty entry, not the wrong count.
  const Case cases[] = {
      {{"--seed", "4294967296"},
       "--seed: '4294967296' is no seed (a whole number from 0 to "
       "4294967295)"},
      {{"--seed", "0x10"}, "--seed: '0x10' is no seed (a whole number from 0 to 4294967295)"},
      {{"--seed", "-1"}, "--seed: '-1' is no seed (a whole number from 0 to 4294967295)"},
      {{"--seed", "+1"}, "--seed: '+1' is no seed (a whole number from 0 to 4294967295)"},
      {{"--seed", ""}, "--seed: '' is no seed (a whole number from 0 to 4294967295)"},
      {{"--seed", "1 "}, "--seed: '1 ' is no seed (a whole number from 0 to 4294967295)"},
      {{"--matches", "0"}, "--matches: '0' is no match count (a whole number from 1 to 100)"},
      {{"-m", "101"}, "--matches: '101' is no match count (a whole number from 1 to 100)"},
      {{"-m", "1.5"}, "--matches: '1.5' is no match count (a whole number from 1 to 100)"},
      {{"--jobs", "0"}, "--jobs: '0' is no thread count (a whole number from 1 to 1024)"},
      {{"--jobs", "01025"}, "--jobs: '01025' is no thread count (a whole number from 1 to 1024)"},
      {{"--entries", "1,,2"},
       "--entries: '1,,2' has an empty entry (entries are separated by single commas)"},
      {{"--entries", "1,2,"},
       "--entries: '1,2,' has an empty entry (entries are separated by single commas)"},
      {{"--entries", ",1,2"},
       "--entries: ',1,2' has an empty entry (entries are separated by single commas)"},
      {{"--entries", ""},
       "--entries: '' has an empty entry (entries are separated by single "
       "commas)"},
      {{"--entries", "1,0"}, "--entries: '0' is no roster entry (entries are counted from 1)"},
      {{"--entries", "1,2.5"}, "--entries: '2.5' is no roster entry (entries are counted from 1)"},
      {{"--entries", "1,-2"}, "--entries: '-2' is no roster entry (entries are counted from 1)"},
      {{"--pair", "1,,2"},
       "--pair: '1,,2' has an empty entry (entries are separated by single commas)"},
      {{"--pair", "1,"},
       "--pair: '1,' has an empty entry (entries are separated by single commas)"},
      {{"--pair", "1"}, "--pair: '1' is not 2 roster entries separated by commas"},
      {{"--pair", "1,2,3"}, "--pair: '1,2,3' is not 2 roster entries separated by commas"},
      {{"--shard", "0/3"}, "--shard: '0/3' is not K/N with 1 <= K <= N <= 1000000"},
      {{"--shard", "4/3"}, "--shard: '4/3' is not K/N with 1 <= K <= N <= 1000000"},
      {{"--turn", "x"}, "--turn: 'x' is no turn number"},
      {{"--turn", "+-7"}, "--turn: '+-7' is no turn number"},
      {{"--turn", "99999999999999999999"}, "--turn: '99999999999999999999' is no turn number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    // The whole message must match; text accepted by mistake would return "seed=..." or the like
    // and fail here too.
    EXPECT_EQ(parse(c.arguments), c.expected);
  }
}

}  // namespace
