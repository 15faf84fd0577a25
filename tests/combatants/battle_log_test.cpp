#include "combatants/battle_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>

#include "catalogue/japanese_text.h"
#include "combatants/combatants_support.h"

namespace {

using combatants_test::readFile;
using combatants_test::TempFolder;

// A log on a fresh temporary file; bytes() closes it and reads it back.
class BattleLogFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(openBattleLog(log, path)); }
  void TearDown() override {
    if (log.file.isOpen()) closeBattleLog(log);
  }
  std::string bytes() {
    EXPECT_TRUE(closeBattleLog(log));
    return readFile(path);
  }

  TempFolder folder;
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

TEST_F(BattleLogFile, LineFeedsBecomeCrLfAndNothingElseChanges) {
  std::string expected;
  for (const LineEndCase& c : kLineEndCases) {
    logPrint(&log, "%s", c.message.c_str());
    expected += c.written;
  }
  EXPECT_EQ(bytes(), expected);
}

TEST_F(BattleLogFile, FormatsItsArguments) {
  logPrint(&log, jp::kDamageLine.sjis, jp::kHasteKey.sjis, -2147483647 - 1);
  logPrint(&log, "%d/%d  ", 5, 10);
  logPrint(&log, "%c", '\0');  // a zero byte in a message is written like any other
  EXPECT_EQ(bytes(), std::string("\x91\x81\x82\xC9-2147483648\x93\x5F\x82\xCC\x83\x5F\x83\x81"
                                 "\x81\x5B\x83\x57\r\n5/10  ") +
                         std::string(1, '\0'));
}

// Conversions beyond %s and %d go through the C library's formatting, short
// or long, with the same line ends; %% is a percent sign either way.
TEST_F(BattleLogFile, OtherConversionsAreFormattedToo) {
  const std::string longText(2000, 'x');
  logPrint(&log, "%d%% of %s\n", 50, "it");
  logPrint(&log, "[%5d|%-3s]\n", 42, "a");
  logPrint(&log, "%.2000s%u\n", longText.c_str(), 7u);
  EXPECT_EQ(bytes(), "50% of it\r\n[   42|a  ]\r\n" + longText + "7\r\n");
}

// Messages around the size at which formatting moves from the stack to the
// heap, and one far beyond it, each with line ends spread through it.
TEST_F(BattleLogFile, MessagesOfAnyLengthArriveWhole) {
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
    logPrint(&log, "%s", message.c_str());
    expected += written;
  }
  EXPECT_EQ(bytes(), expected);
}

// The count of lines comes from the formats alone, so it is the same
// whatever the arguments hold and whether or not the log could be written.
TEST(BattleLogLines, CountsTheLineFeedsOfTheFormatsOnly) {
  TempFolder folder;
  BattleLog log;
  ASSERT_TRUE(openBattleLog(log, folder.file("resultia.txt")));
  logPrint(&log, "one\n");
  logPrint(&log, "%s", "not\ncounted\n");
  logPrint(&log, "\n%d\n\n", 3);
  logPrint(&log, "no line end");
  EXPECT_EQ(log.lines, 4);
  EXPECT_TRUE(closeBattleLog(log));

  BattleLog failed;
  EXPECT_FALSE(openBattleLog(failed, folder.file("missing/resultia.txt")));
  logPrint(&failed, "a\nb\n");
  EXPECT_EQ(failed.lines, 2);
}

TEST_F(BattleLogFile, OpeningEmptiesAnEarlierFile) {
  logPrint(&log, "old content\n");
  ASSERT_TRUE(closeBattleLog(log));
  ASSERT_TRUE(openBattleLog(log, path));
  logPrint(&log, "new");
  EXPECT_EQ(bytes(), "new");
}

TEST(BattleLogFailure, OpenInAMissingFolderFails) {
  TempFolder folder;
  BattleLog log;
  EXPECT_FALSE(openBattleLog(log, folder.file("no such folder/resultia.txt")));
  EXPECT_FALSE(log.file.isOpen());
  logPrint(&log, "lost\n");  // must not crash
  EXPECT_FALSE(closeBattleLog(log));
}

TEST(BattleLogFailure, AFullDeviceIsNoticed) {
  // A short message and a long one both fail, at the latest when the log is
  // closed.
  const std::string messages[] = {"short\n", std::string(1 << 20, 'x')};
  for (const std::string& message : messages) {
    SCOPED_TRACE(message.size());
    BattleLog log;
    ASSERT_TRUE(openBattleLog(log, "/dev/full"));
    logPrint(&log, "%s", message.c_str());
    EXPECT_FALSE(closeBattleLog(log));
    EXPECT_FALSE(log.file.isOpen());
  }
}

// Sets a limit on the size of files this process writes, and ignores the
// signal that crossing it sends, so that a write beyond it fails with EFBIG
// as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

TEST(BattleLogFailure, AFailedWriteLeavesTheEarlierLogByteForByte) {
  // A short log fails when it is closed; a long one fails while it is
  // written, and the log says so at once so that the match can stop.
  struct Case {
    int messages;
    bool failsBeforeClose;
  };
  for (const Case c : {Case{20, false}, Case{200, true}}) {
    SCOPED_TRACE(c.messages);
    TempFolder folder;
    const std::string path = folder.file("resultia.txt");
    const std::string earlier = "an earlier log\r\n" + std::string(100, '\xFF');
    test_support::writeFile(path, earlier);
    {
      FileSizeLimit limit(4096);
      BattleLog log;
      ASSERT_TRUE(openBattleLog(log, path));
      const std::string message(1000, 'x');
      for (int i = 0; i < c.messages; ++i) logPrint(&log, "%s\n", message.c_str());
      EXPECT_EQ(log.failed, c.failsBeforeClose);
      EXPECT_FALSE(closeBattleLog(log));
    }
    EXPECT_EQ(readFile(path), earlier);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(BattleLogFailure, ALogThatIsNotThereIsIgnored) {
  logPrint(nullptr, "nothing %d\n", 1);  // combatants without a log write nowhere
  BattleLog neverOpened;
  EXPECT_TRUE(closeBattleLog(neverOpened));
}

}  // namespace
