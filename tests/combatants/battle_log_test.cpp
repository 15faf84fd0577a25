#include "combatants/battle_log.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/japanese_text.h"
#include "catalogue/limits.h"
#include "catalogue/text.h"
#include "combatants/combatants_support.h"

namespace {

using combatants_test::readFile;
using test_support::TempDir;

// Formats of the tests' own messages, prepared as the program's are.
constexpr jp::Text kFraction{"%d/%d  ", "%d/%d  "};
constexpr jp::Text kOldContent{"old content\n", "old content\n"};
constexpr jp::Text kTwoLines{"one\ntwo\n", "one\ntwo\n"};
constexpr jp::Text kNumberLine{"%d\n", "%d\n"};
constexpr jp::Text kAdjacent{"%s%d%s", "%s%d%s"};
constexpr jp::Text kAroundLineFeeds{"\n%s\n\n%d\n", "\n%s\n\n%d\n"};

// A log on a fresh temporary file or in memory; bytes() closes it and gives
// what it holds. Both kinds must hold the same bytes.
class BattleLogSink : public ::testing::TestWithParam<LogKind> {
 protected:
  void SetUp() override { open(); }
  void TearDown() override {
    if (log.file.isOpen()) closeBattleLog(log);
  }
  void open() {
    if (GetParam() == LogKind::File) {
      ASSERT_TRUE(openBattleLog(log, path));
    } else {
      openMemoryLog(log);
    }
  }
  std::string bytes() {
    EXPECT_TRUE(closeBattleLog(log));
    return GetParam() == LogKind::File ? readFile(path) : log.memory;
  }

  TempDir folder;
  std::string path = folder.file("resultia.txt");
  BattleLog log;
};

struct LineEndCase {
  const char* label;
  std::string message;  // written with "%s"
  std::string written;
};

const LineEndCase kLineEndCases[] = {
    {"one line", "abc\n", "abc\r\n"},
    {"no line end", "abc", "abc"},
    {"empty lines", "\n\n", "\r\n\r\n"},
    {"line end first", "\nabc", "\r\nabc"},
    {"a CR already there passes as it is", "a\r\nb\r", "a\r\r\nb\r"},
    {"Shift_JIS bytes", std::string(jp::kMirrorKey.sjis) + jp::kEnvenomKey.sjis + "\n",
     "\x8B\xBE\x93\xC5\r\n"},
    // 表 ends in 0x5C and ソ too; the bytes after a lead byte are not special.
    {"trail bytes that look like ASCII", "\x95\x5C\x83\x5C\n", "\x95\x5C\x83\x5C\r\n"},
    {"high bytes of every kind", "\x80\xFF\xA0\x0A\xFE", "\x80\xFF\xA0\r\n\xFE"},
};

MeasuredText measured(const std::string& text) {
  return MeasuredText{text.c_str(), measureText(text.c_str())};
}

// The same, whether the text comes plain or with its measure.
TEST_P(BattleLogSink, LineFeedsBecomeCrLfAndNothingElseChanges) {
  std::string expected;
  for (const LineEndCase& c : kLineEndCases) {
    logString(log, c.message.c_str());
    logString(log, measured(c.message));
    expected += c.written + c.written;
  }
  EXPECT_EQ(bytes(), expected);
}

// A measured text is copied by its length, in blocks that depend on it:
// every length a name can have, in a format and alone.
TEST_P(BattleLogSink, MeasuredTextsOfEveryLengthArriveWhole) {
  std::string expected;
  for (size_t length = 0; length <= static_cast<size_t>(kMaxTextBytes); ++length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + (length + i) % 26);
    logPrint<kAdjacent>(log, measured(text), static_cast<int32_t>(length), measured(text));
    logString(log, measured(text));
    expected += text + std::to_string(length) + text + text;
  }
  EXPECT_EQ(bytes(), expected);
}

// Conversions at either end, side by side, between line feeds; the pieces
// between them arrive whole, with CR LF.
TEST_P(BattleLogSink, FormatsItsArguments) {
  logPrint<jp::kDamageLine>(log, jp::kHasteKey.sjis, -2147483647 - 1);
  logPrint<kFraction>(log, 5, 10);
  logPrint<kAdjacent>(log, "a", 2147483647, "");
  logPrint<kAroundLineFeeds>(log, "x\ny", 0);
  logPrint<kOldContent>(log);
  EXPECT_EQ(bytes(), std::string("\x91\x81\x82\xC9-2147483648\x93\x5F\x82\xCC\x83\x5F\x83\x81"
                                 "\x81\x5B\x83\x57\r\n5/10  ") +
                         "a2147483647" + "\r\nx\r\ny\r\n\r\n0\r\n" + "old content\r\n");
}

// Integers of every length and sign, around each step of the digit pairs.
TEST_P(BattleLogSink, WritesIntegersOfEveryLength) {
  const int32_t values[] = {
      0,  1,  9,   10,  11,   99,    100,      101,       999,        1000,        12345,
      -1, -9, -10, -99, -100, -1001, 99999999, 100000000, 2147483647, -2147483647, -2147483647 - 1};
  std::string expected;
  for (const int32_t value : values) {
    logPrint<kNumberLine>(log, value);
    expected += std::to_string(value) + "\r\n";
  }
  EXPECT_EQ(bytes(), expected);
}

// Messages around the size at which formatting moves from the stack to the
// heap, and one far beyond it, each with line ends spread through it.
TEST_P(BattleLogSink, MessagesOfAnyLengthArriveWhole) {
  const size_t lengths[] = {1, 255, 510, 511, 512, 513, 1023, 1024, 1025, 100000};
  std::string expected;
  for (size_t length : lengths) {
    std::string message;
    std::string written;
    for (size_t i = 0; i < length; ++i) {
      const char byte = i % 97 == 96 ? '\n' : static_cast<char>('A' + i % 26);
      message += byte;
      written += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    }
    logString(log, message.c_str());
    expected += written;
  }
  EXPECT_EQ(bytes(), expected);
}

TEST_P(BattleLogSink, OpeningEmptiesAnEarlierLog) {
  logPrint<kOldContent>(log);
  ASSERT_TRUE(closeBattleLog(log));
  open();
  logString(log, "new");
  EXPECT_EQ(bytes(), "new");
}

INSTANTIATE_TEST_SUITE_P(Kinds, BattleLogSink, ::testing::Values(LogKind::File, LogKind::Memory),
                         [](const ::testing::TestParamInfo<LogKind>& info) {
                           return info.param == LogKind::File ? "File" : "Memory";
                         });

TEST(BattleLogFailure, OpenInAMissingFolderFails) {
  TempDir folder;
  BattleLog log;
  EXPECT_FALSE(openBattleLog(log, folder.file("no such folder/resultia.txt")));
  EXPECT_FALSE(log.file.isOpen());
  logPrint<kOldContent>(log);  // must not crash
  EXPECT_FALSE(closeBattleLog(log));
}

TEST(BattleLogFailure, AFullDeviceIsNoticed) {
  // A short message fails only when the buffer is flushed at close; a long
  // one fails while it is written.
  const std::string messages[] = {"short\n", std::string(1 << 20, 'x')};
  for (const std::string& message : messages) {
    SCOPED_TRACE(message.size());
    BattleLog log;
    ASSERT_TRUE(openBattleLog(log, "/dev/full"));
    logString(log, message.c_str());
    EXPECT_FALSE(closeBattleLog(log));
    EXPECT_FALSE(log.file.isOpen());
  }
}

// Every kind counts every line feed, those of formats, of texts and of
// arguments alike, and the file and memory kinds count as many as they
// write; a log that goes nowhere counts the same and keeps nothing.
TEST(BattleLogLines, EveryKindCountsEveryLineItWrites) {
  TempDir folder;
  const std::string path = folder.file("resultia.txt");
  BattleLog logs[3];
  ASSERT_TRUE(openBattleLog(logs[0], path));
  openMemoryLog(logs[1]);
  for (BattleLog& log : logs) {
    logPrint<kTwoLines>(log);
    logString(log, "now\ncounted\n");
    logPrint<kNumberLine>(log, 3);
    logPrint<jp::kUseLine>(log, "a\nb", "c\n");
    logPrint<jp::kUseLine>(log, measured("d\ne"), measured("f"));
    logString(log, measured("g\n"));
    logPrint<jp::kKeptLine>(log);
    logMadeString(log, "a made row\n", 1);
    EXPECT_EQ(log.lines, 13);
  }
  EXPECT_EQ(logs[2].kind, LogKind::None);
  EXPECT_TRUE(logs[2].memory.empty());
  EXPECT_TRUE(logs[2].pending.empty());
  for (BattleLog& log : logs) EXPECT_TRUE(closeBattleLog(log));
  for (const std::string& bytes : {readFile(path), logs[1].memory}) {
    size_t crLfs = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
      ++crLfs;
    }
    EXPECT_EQ(crLfs, 13u);
  }
}

}  // namespace
