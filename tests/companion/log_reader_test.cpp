// The battle log reader: the reference matches' logs read into the values
// their text shows, matches made here for what those lack, event lines
// classified, and every kind of file that is not a log refused with its line.

#include "companion/logs/log_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "battle/match.h"
#include "battle/run_battle.h"
#include "catalogue/japanese_text.h"
#include "companion/logs/log_text.h"
#include "companion_support.h"
#include "log_test_support.h"
#include "test_support.h"

namespace {

using log_test_support::sjis;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

std::string goldenLog(const std::string& match) {
  return std::string(TEST_FIXTURES_DIR) + "/golden/" + match + "/resultia.txt";
}

// What each reference log shows, read off its text.
struct GoldenFacts {
  const char* match;
  size_t turns;
  bool lastTurnHasResult;
  const char* names[2];
  int64_t openingHp[2];
  int64_t sense[2];
  size_t openingSkills0;
  int64_t finalHp[2];
  int64_t finalMoves1;
  uint64_t endLine;
};

const GoldenFacts kGolden[] = {
    {"match-1", 13, false, {"aRガブVエほポ", "zV"}, {9, 54}, {3, 5}, 7, {-5, 54}, 2, 251},
    {"match-2", 50, true, {"r星VメmDワ", "ほ"}, {163, 175}, {1, 3}, 4, {47, 175}, 18, 514},
    {"match-3",
     14,
     true,
     {"ズシホビきえエ白ぬ聖星火ク竜さ水チハ月チツかヌブ氷フねベボズミさ竜闇ピケホそテこテサバい炎ビ"
      "スぬポM",
      "ヤtバひPA"},
     {99, 169},
     {3, 5},
     6,
     {-1, 152},
     4,
     245},
    {"match-4", 6, false, {"ボ", "にaズ白みカワD"}, {33, 138}, {2, 6}, 5, {-3, 115}, 2, 131},
    {"match-5", 50, true, {"コ", "V"}, {65, 160}, {5, 6}, 7, {65, 160}, 2, 1631},
    {"match-6", 40, false, {"バネンH", "emザHみ"}, {77, 151}, {6, 2}, 4, {77, -1}, 3, 643},
};

using LogReader = ::testing::Test;

TEST_F(LogReader, ReadsEachReferenceLogIntoWhatItsTextShows) {
  for (const GoldenFacts& facts : kGolden) {
    SCOPED_TRACE(facts.match);
    const MatchLog log = readMatchLog(goldenLog(facts.match));
    ASSERT_EQ(log.turns.size(), facts.turns);
    EXPECT_EQ(log.turns.back().hasResult, facts.lastTurnHasResult);
    EXPECT_EQ(log.endLine, facts.endLine);
    EXPECT_EQ(log.opening[0].skills.size(), facts.openingSkills0);
    EXPECT_EQ(log.final[1].moves, facts.finalMoves1);
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(log.opening[side].name, facts.names[side]);
      EXPECT_EQ(log.final[side].name, facts.names[side]);
      EXPECT_EQ(log.opening[side].hp, facts.openingHp[side]);
      EXPECT_EQ(log.opening[side].maxHp, facts.openingHp[side]);
      EXPECT_EQ(log.opening[side].sense, facts.sense[side]);
      EXPECT_EQ(log.opening[side].panels.size(), static_cast<size_t>(facts.sense[side]));
      EXPECT_EQ(log.final[side].panels.size(), static_cast<size_t>(facts.sense[side]));
      EXPECT_EQ(log.final[side].hp, facts.finalHp[side]);
      EXPECT_EQ(log.defeated(side), facts.finalHp[side] <= 0);
    }
    for (size_t t = 0; t < log.turns.size(); ++t) EXPECT_EQ(log.turns[t].number, int32_t(t + 1));
  }
}

// iconv's SHIFT_JIS table agrees with the catalogue's on every character
// these logs hold, so its output is an independent check of the decoding.
TEST_F(LogReader, TextEqualsAnIndependentDecodingOfTheReferenceLogs) {
  for (const GoldenFacts& facts : kGolden) {
    SCOPED_TRACE(facts.match);
    const std::string command = "iconv -f SHIFT_JIS -t UTF-8 '" + goldenLog(facts.match) + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string expected;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) expected.append(chunk, got);
    ASSERT_EQ(pclose(pipe), 0);
    std::string withoutCr;
    for (const char c : expected) {
      if (c != '\r') withoutCr += c;
    }
    EXPECT_EQ(logText(readMatchLog(goldenLog(facts.match))), withoutCr);
  }
}

TEST_F(LogReader, ReadsStatusBlocksWithMarksPanelsAndResults) {
  const MatchLog five = readMatchLog(goldenLog("match-5"));
  // The final block of コ: "[sV]" first, "Gフみミブ 毒 毒" third, 35 rumours.
  const LoggedStatus& last = five.final[0];
  ASSERT_GE(last.skills.size(), 3u);
  EXPECT_EQ(last.skills[0].name, "sV");
  EXPECT_TRUE(last.skills[0].maintained);
  EXPECT_EQ(last.skills[2].name, "Gフみミブ");
  EXPECT_EQ(last.skills[2].poison, 2);
  EXPECT_FALSE(last.skills[2].maintained);
  EXPECT_EQ(last.rumors, 35);
  EXPECT_EQ(last.mirrors, 0);
  EXPECT_EQ(five.final[1].rumors, 24);
  EXPECT_EQ(five.turns[0].hp[0], 65);
  EXPECT_EQ(five.turns[0].hp[1], 119);

  // match-1 opens with 水水白白水地水水剣風 in the first row of its first side.
  const MatchLog one = readMatchLog(goldenLog("match-1"));
  const Element expected[] = {Water, Water, White, White, Water, Earth, Water, Water, Sword, Wind};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(one.opening[0].panels[0][c], expected[c]) << c;
  EXPECT_EQ(one.opening[0].panels[2][kColumns - 1], White);
}

// A match without panels (sense 0) where both sides fall in turn 4, with a
// skill named 噂 like the rumour mark, and names that only the catalogue's
// own Shift_JIS table gives back unchanged.
TEST_F(LogReader, ReadsAMatchWithoutPanelsThatEndsEarly) {
  TempDir folder;
  const std::string path = companion_support::playMatch(
      folder, 0,
      std::string(companion_support::kFireShortname) + companion_support::kWaterShortname,
      companion_support::kFireShortname);
  ASSERT_FALSE(path.empty());
  const MatchLog log = readMatchLog(path);
  ASSERT_EQ(log.turns.size(), 4u);
  EXPECT_FALSE(log.turns.back().hasResult);
  EXPECT_EQ(log.turns[2].hp[0], 10);
  EXPECT_EQ(log.turns[2].hp[1], 10);
  for (int side = 0; side < 2; ++side) {
    EXPECT_TRUE(log.opening[side].panels.empty());
    EXPECT_EQ(log.final[side].hp, -20);
    EXPECT_TRUE(log.defeated(side));
  }
  ASSERT_EQ(log.opening[0].skills.size(), 2u);
  EXPECT_EQ(log.opening[0].skills[0].name, companion_support::kFireSkillName);
  EXPECT_EQ(log.opening[0].skills[1].name, jp::kStatusRumorMark.readable);
  EXPECT_EQ(log.opening[0].rumors, 0);
  EXPECT_EQ(log.turns[0].events[0].texts[1], companion_support::kFireSkillName);
  EXPECT_EQ(log.turns[0].uses[0], 1);
  EXPECT_EQ(log.turns[0].uses[1], 1);
}

// The catalogue that keeps turn 1 going for ever: the reader sees from the
// uses that the turn ran into the bound, and reads the final blocks of a
// thousand slots each.
TEST_F(LogReader, ReadsARunawayMatchWithItsCycleBoundAndLongSkillLists) {
  TempDir folder;
  const std::string source = std::string(BENCH_FIXTURES_DIR) + "/runaway/";
  writeFile(folder.file("Skills.xml"), readFile(source + "Skills.xml"));
  writeFile(folder.file("chara.txt"), readFile(source + "chara.txt"));
  ASSERT_EQ(runBattle(1, folder.path().string()), 0);
  const MatchLog log = readMatchLog(folder.file("resultia.txt"));
  ASSERT_GE(log.turns.size(), 2u);
  EXPECT_EQ(log.turns[0].bound, CycleBound::Reached);
  EXPECT_EQ(std::max(log.turns[0].uses[0], log.turns[0].uses[1]), kMaxSelectionCycles);
  for (size_t t = 1; t < log.turns.size(); ++t)
    EXPECT_EQ(log.turns[t].bound, CycleBound::NotReached);
  EXPECT_EQ(readMatchLog(goldenLog("match-5")).turns[0].bound, CycleBound::NotReached);
  EXPECT_EQ(log.final[0].skills.size(), static_cast<size_t>(kMaxSlots));
  EXPECT_EQ(log.final[1].skills.size(), static_cast<size_t>(kMaxSlots));
  EXPECT_EQ(log.final[0].panels.size(), 3u);
}

// The catalogue that runs every turn to the bound: every turn is seen to
// reach it, as the program's notices on standard error say.
TEST_F(LogReader, SeesEveryTurnOfAFloodReachTheCycleBound) {
  TempDir folder;
  const std::string source = std::string(BENCH_FIXTURES_DIR) + "/flood/";
  writeFile(folder.file("Skills.xml"), readFile(source + "Skills.xml"));
  writeFile(folder.file("chara.txt"), readFile(source + "chara.txt"));
  ASSERT_EQ(runBattle(1, folder.path().string()), 0);
  const MatchLog log = readMatchLog(folder.file("resultia.txt"));
  ASSERT_EQ(log.turns.size(), static_cast<size_t>(kTurns));
  for (const LoggedTurn& turn : log.turns)
    EXPECT_EQ(turn.bound, CycleBound::Reached) << turn.number;
}

// A skill's name may hold a line feed (an XML text can): the log writes it
// as a line end inside the use line, which reads back whole; the status
// block, whose lines are the names, shows it as two.
TEST_F(LogReader, ReadsAUseWhoseSkillNameHoldsALineFeed) {
  TempDir folder;
  writeFile(folder.file("Skills.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skills><skill><shortname>火</shortname>"
            "<name>上の句\n下の句</name><damage>40</damage></skill></skills>\n");
  writeFile(folder.file("chara.txt"), "2\n100 1 -1 \x89\xCE Alpha\n100 1 0 \x89\xCE Beta\n");
  ASSERT_EQ(runBattle(1, folder.path().string()), 0);
  const MatchLog log = readMatchLog(folder.file("resultia.txt"));
  ASSERT_EQ(log.turns.size(), 3u);
  const LogEvent& use = log.turns[0].events[0];
  EXPECT_EQ(use.pattern, &jp::kUseLine);
  EXPECT_EQ(use.texts[1], "上の句\n下の句");
  EXPECT_EQ(use.side, 0);
  EXPECT_EQ(log.lines[use.line - 1], "Alphaは上の句");
  EXPECT_EQ(log.lines[use.line], "下の句を使用した。");
  ASSERT_EQ(log.opening[0].skills.size(), 2u);
  EXPECT_EQ(log.opening[0].skills[1].name, "下の句");
  // A negative sense is written as it is, with no rows.
  EXPECT_EQ(log.opening[0].sense, -1);
  EXPECT_TRUE(log.opening[0].panels.empty());
  EXPECT_TRUE(log.defeated(0) && log.defeated(1));
}

// Replaces the first occurrence of from in bytes.
std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
  const size_t at = bytes.find(from);
  if (at == std::string::npos) return std::string();
  return bytes.replace(at, from.size(), to);
}

// The log with its line number (from 1) made of other bytes.
std::string withLine(const std::string& bytes, int number, const std::string& line) {
  size_t at = 0;
  for (int i = 1; i < number; ++i) at = bytes.find('\n', at) + 1;
  return std::string(bytes).replace(at, bytes.find('\r', at) - at, line);
}

std::string lineOf(const std::string& bytes, int number) {
  size_t at = 0;
  for (int i = 1; i < number; ++i) at = bytes.find('\n', at) + 1;
  return bytes.substr(at, bytes.find('\r', at) - at);
}

std::string firstLines(const std::string& bytes, int count) {
  size_t at = 0;
  for (int i = 0; i < count; ++i) at = bytes.find('\n', at) + 1;
  return bytes.substr(0, at);
}

TEST_F(LogReader, RefusesWhatIsNotALogWithItsLine) {
  const std::string log = readFile(goldenLog("match-1"));
  const std::string kNotWritten =
      " is not a number skill-battle writes (a 32-bit integer, without a plus sign or leading "
      "zeros)";
  const std::string turnTwo = std::string(jp::kTurnHeader.sjis).substr(0, 9) + "2===";
  const std::string turnFive = std::string(jp::kTurnHeader.sjis).substr(0, 9) + "5===";
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"empty", "", "x: not a battle log: the file is empty"},
      {"text", "hello\r\n", "x: line 1: not a battle log: expected a status block (名前:...)"},
      {"no numbers", replaced(log, "HP:", "XP:"),
       "x: line 2: not a battle log: expected the line of hit points, moves and sense"},
      {"a turn out of order", replaced(log, turnTwo, turnFive),
       "x: line 48: not a battle log: expected ===ターン2=== or the end line"},
      {"cut inside a turn", firstLines(log, 40),
       "x: line 40: not a battle log: the file ends inside turn 1"},
      {"cut after the end line", firstLines(log, 252),
       "x: line 252: not a battle log: expected a status block (名前:...)"},
      {"a panel row too short",
       replaced(log, "\r\n\x8C\x95\x94\x92\x8C\x95", "\r\n\x8C\x95\x94\x92"),
       "x: line 12: not a battle log: expected row 2 of 3 rows of 50 panels"},
      // A damaged first row is not taken for a skill's name.
      {"the first row of panels damaged", withLine(log, 11, "row"),
       "x: line 11: not a battle log: expected row 1 of 3 rows of 50 panels"},
      {"the marks line damaged", withLine(log, 14, "marks"),
       "x: line 14: not a battle log: expected the line of rumour and mirror marks"},
      // The turns and the final block name the side as it was.
      {"a name of the opening blocks damaged", withLine(log, 1, lineOf(log, 1) + "x"),
       "x: line 1: not a battle log: the name differs from the one the turns and the final status "
       "block show (aRガブVエほポ)"},
      {"a name of the final blocks damaged", withLine(log, 267, lineOf(log, 267) + "x"),
       "x: line 267: not a battle log: the name differs from the one the opening status block and "
       "the turns show (zV)"},
      {"a name of 100 bytes", withLine(log, 16, sjis("名前:") + std::string(100, 'z')),
       "x: line 16: not a battle log: a name of 100 bytes; skill-battle writes 1 to 99"},
      {"a skill's name of 100 bytes", withLine(log, 19, std::string(100, 'z')),
       "x: line 19: not a battle log: a skill's name of 100 bytes; skill-battle writes at most 99"},
      {"hit points beyond 32 bits",
       withLine(log, 2, sjis("HP:9223372036854775807/9  手数:2 感性:3")),
       "x: line 2: not a battle log: 9223372036854775807" + kNotWritten},
      {"a maximum beyond 32 bits", withLine(log, 17, sjis("HP:54/-2147483649  手数:2 感性:5")),
       "x: line 17: not a battle log: -2147483649" + kNotWritten},
      {"a leading zero", withLine(log, 17, sjis("HP:54/54  手数:02 感性:5")),
       "x: line 17: not a battle log: 02" + kNotWritten},
      {"a sense above the largest", withLine(log, 17, sjis("HP:54/54  手数:2 感性:1001")),
       "x: line 17: not a battle log: sense 1001 is above the largest, 1000"},
      {"an opening below its maximum", withLine(log, 17, sjis("HP:53/54  手数:2 感性:5")),
       "x: line 17: not a battle log: a side starts with its maximum hit points, not 53 of 54"},
      {"a final maximum that changed", withLine(log, 268, sjis("HP:54/55  手数:2 感性:5")),
       "x: line 268: not a battle log: the maximum hit points or the sense differ from the opening "
       "status block's"},
      {"a result beyond 32 bits", withLine(log, 47, sjis("aRガブVエほポ 9 VS zV 4294967338")),
       "x: line 47: not a battle log: 4294967338" + kNotWritten},
      {"damage beyond 32 bits", withLine(log, 46, sjis("zVに-9223372036854775808点のダメージ")),
       "x: line 46: not a battle log: -9223372036854775808" + kNotWritten},
      {"a line no turn holds", withLine(log, 45, "a line"),
       "x: line 45: not a battle log: expected an event of turn 1, its result line or the end "
       "line"},
      {"a side no status block names", withLine(log, 46, sjis("zWに0点のダメージ")),
       "x: line 46: not a battle log: expected an event of turn 1, its result line or the end "
       "line"},
      {"too large", std::string(kMaxReadableLogBytes + 1, 'a'),
       "x: not a battle log: larger than 128 MiB"},
      {"too many lines", std::string(kMaxReadableLogLines + 1, '\n'),
       "x: line " + std::to_string(kMaxReadableLogLines + 1) + ": not a battle log: more than " +
           std::to_string(kMaxReadableLogLines) + " lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      parseMatchLog(c.bytes, "x");
      ADD_FAILURE() << "read as a log";
    } catch (const LogError& e) {
      std::string message = e.what();
      std::string expected = c.message;
      // "line 0" stands for a line the case does not pin down.
      if (expected.find("line 0:") != std::string::npos) {
        const size_t at = message.find("line ");
        const size_t end = message.find(':', at);
        ASSERT_NE(end, std::string::npos) << message;
        message.replace(at, end - at, "line 0");
      }
      EXPECT_EQ(message, expected);
    }
  }
  EXPECT_THROW(readMatchLog("/nonexistent/resultia.txt"), LogError);
}

}  // namespace
