// The log as text for a terminal: control characters a name may hold are
// shown as escapes that cannot be taken for the name's own text, and the
// Japanese text of the log is kept as it is.

#include "companion/logs/log_reader.h"
#include "companion/logs/log_text.h"
#include "companion/text/terminal_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"
#include "combatants/roster.h"
#include "log_test_support.h"

namespace {

TEST(TerminalText, EscapesControlCharactersAndKeepsTheRest) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string shown;
  };
  const Case cases[] = {
      {"Japanese text", "名前:火炎剣士レン ＡＢ１２ ｶﾀｶﾅ", "名前:火炎剣士レン ＡＢ１２ ｶﾀｶﾅ"},
      {"an escape sequence", "\x1B[2J\x1B]0;x\x07", "\\x1B[2J\\x1B]0;x\\x07"},
      {"NUL, tab, CR, DEL", std::string("a\0b\tc\rd\x7F", 8), "a\\x00b\\x09c\\x0Dd\\x7F"},
      {"C1 controls", "\xC2\x80\xC2\x9B\xC2\x9F", "\\u0080\\u009B\\u009F"},
      {"the characters after the C1 controls", "\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},
      {"a backslash", "C:\\x1B", "C:\\\\x1B"},
      {"a replacement character", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(terminalText(c.utf8), c.shown);
  }
}

// A roster name with an escape sequence, DEL and a backslash, played and
// read: the text and each turn show them escaped, and hold no control
// byte but the line feeds.
TEST(TerminalText, ShowsALogWithControlsInANameEscaped) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><skills><skill><shortname>火</shortname>"
      "<name>炎</name><damage>40</damage></skill></skills>";
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  std::string error;
  ASSERT_TRUE(loadSkillsFromMemory(xml.data(), xml.size(), "Skills.xml", *catalogue, error));
  compileCosts(*catalogue);
  const std::string roster = "2\n100 1 1 \x89\xCE \x1B[31mRed\x7F\\\n100 1 1 \x89\xCE Blue\n";
  Roster entries;
  ASSERT_EQ(parseRoster(roster.data(), roster.size(), "chara.txt", entries, error),
            RosterStatus::Loaded);
  const auto played = log_test_support::playInMemory(*catalogue, entries[0], entries[1], 1);
  const MatchLog log = parseMatchLog(played.log, "resultia.txt");
  // DEL is the table's U+001A.
  const std::string shown = "\\x1B[31mRed\\x1A\\\\";
  const std::string text = logText(log);
  EXPECT_EQ(text.substr(0, text.find('\n')), "名前:" + shown);
  const std::string first = turnText(log, 1);
  EXPECT_NE(first.find(shown + "は炎を使用した。\n"), std::string::npos) << first;
  for (const std::string& output : {text, first}) {
    for (const char c : output) {
      const unsigned char byte = static_cast<unsigned char>(c);
      EXPECT_FALSE((byte < 0x20 && byte != '\n') || byte == 0x7F) << int(byte);
    }
  }
}

}  // namespace
