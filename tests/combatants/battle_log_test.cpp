#include "combatants/battle_log.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/japanese_text.h"
#include "combatants/combatants_support.h"

namespace {

using combatants_test::readFile;
using test_support::TempDir;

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

TEST_P(BattleLogSink, LineFeedsBecomeCrLfAndNothingElseChanges) {
  std::string expected;
  for (const LineEndCase& c : kLineEndCases) {
    logPrint(log, "%s", c.message.c_str());
    expected += c.written;
  }
  EXPECT_EQ(bytes(), expected);
}

TEST_P(BattleLogSink, FormatsItsArguments) {
  logPrint(log, jp::kDamageLine.sjis, jp::kHasteKey.sjis, -2147483647 - 1);
  logPrint(log, "%d/%d  ", 5, 10);
  logPrint(log, "%c", '\0');  // a zero byte in a message is written like any other
  EXPECT_EQ(bytes(), std::string("\x91\x81\x82\xC9-2147483648\x93\x5F\x82\xCC\x83\x5F\x83\x81"
                                 "\x81\x5B\x83\x57\r\n5/10  ") +
                         std::string(1, '\0'));
}

// Conversions beyond %s and %d go through the C library's formatting, short
// or long, with the same line ends; %% is a percent sign either way.
TEST_P(BattleLogSink, OtherConversionsAreFormattedToo) {
  const std::string longText(2000, 'x');
  logPrint(log, "%d%% of %s\n", 50, "it");
  logPrint(log, "[%5d|%-3s]\n", 42, "a");
  logPrint(log, "%.2000s%u\n", longText.c_str(), 7u);
  EXPECT_EQ(bytes(), "50% of it\r\n[   42|a  ]\r\n" + longText + "7\r\n");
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
    logPrint(log, "%s", message.c_str());
    expected += written;
  }
  EXPECT_EQ(bytes(), expected);
}

TEST_P(BattleLogSink, OpeningEmptiesAnEarlierLog) {
  logPrint(log, "old content\n");
  ASSERT_TRUE(closeBattleLog(log));
  open();
  logPrint(log, "new");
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
  logPrint(log, "lost\n");  // must not crash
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
    logPrint(log, "%s", message.c_str());
    EXPECT_FALSE(closeBattleLog(log));
    EXPECT_FALSE(log.file.isOpen());
  }
}

// Every kind counts the line feeds of the formats, none of the arguments;
// a log that goes nowhere counts them too and keeps nothing.
TEST(BattleLogLines, EveryKindCountsTheLineFeedsOfTheFormats) {
  TempDir folder;
  BattleLog logs[3];
  ASSERT_TRUE(openBattleLog(logs[0], folder.file("resultia.txt")));
  openMemoryLog(logs[1]);
  for (BattleLog& log : logs) {
    logPrint(log, "one\ntwo\n");
    logPrint(log, "%s", "not\ncounted\n");
    logPrint(log, "%d\n", 3);
    logPrint(log, "%5d|\n", 4);  // through the C library
    EXPECT_EQ(log.lines, 4u);
  }
  EXPECT_EQ(logs[2].kind, LogKind::None);
  EXPECT_TRUE(logs[2].memory.empty());
  EXPECT_TRUE(logs[2].pending.empty());
  for (BattleLog& log : logs) EXPECT_TRUE(closeBattleLog(log));
}

}  // namespace
