// The event lines of a turn read as bytes: every kind classified, the side
// a line names found by its whole name (a name that ends in a lead byte,
// names that begin alike, two sides of one name), and the lines that only
// look like events (a number skill-battle does not write, a name too long).

#include "companion/logs/log_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_test_support.h"

namespace {

using log_test_support::sjis;

// Index 0 is the first side and 1 the second, matching the side numbers expected below. Each name
// is decoded by itself, apart from any line it stands in.
SideNames namesOf(const std::string& first, const std::string& second) {
  ShiftJisDecoder decoder;
  SideNames names;
  names.bytes = {first, second};
  names.utf8 = {decoder.decode(first), decoder.decode(second)};
  return names;
}

// The lines are written here in UTF-8, turned into Shift_JIS for the reader and expected back as
// the event's text, so each case checks the round trip as well.
TEST(LogEvents, ClassifiesEveryKindOfEventLine) {
  struct Case {
    const char* line;
    EventKind kind;
    const jp::Text* pattern;
    // The texts in the order of the line, a side's own name included: the envenomed line gives V
    // and then the skill.
    std::vector<std::string> texts;
    std::vector<int64_t> numbers;
    // 0 is コ, 1 is V, and -1 stands for a line that names no side. A skill called sV does not
    // count as V.
    int side;
  };
  const Case cases[] = {
      {"コはGフみミブを使用した。", EventKind::Use, &jp::kUseLine, {"コ", "Gフみミブ"}, {}, 0},
      {"残り行動権は2", EventKind::Use, &jp::kRemainingRightsLine, {}, {2}, -1},
      {"Vに29点のダメージ", EventKind::Damage, &jp::kDamageLine, {"V"}, {29}, 1},
      {"Vに-2147483648点のダメージ", EventKind::Damage, &jp::kDamageLine, {"V"}, {-2147483648}, 1},
      {"Vはダメージに抵抗", EventKind::Resist, &jp::kResistedLine, {"V"}, {}, 1},
      {"-5点回復した。", EventKind::Cure, &jp::kCuredLine, {}, {-5}, -1},
      {"0点回復した。", EventKind::Cure, &jp::kCuredLine, {}, {0}, -1},
      {"Vの手数が増えた", EventKind::BuffDebuff, &jp::kHastedLine, {"V"}, {}, 1},
      {"コは全回復した", EventKind::BuffDebuff, &jp::kFullyRecoveredLine, {"コ"}, {}, 0},
      {"コの反射が作動", EventKind::BuffDebuff, &jp::kReflectionLine, {"コ"}, {}, 0},
      {"Vは惑わされた。", EventKind::BuffDebuff, &jp::kConfusedLine, {"V"}, {}, 1},
      {"Vのスキル順が反転", EventKind::BuffDebuff, &jp::kDisruptedLine, {"V"}, {}, 1},
      {"VのGフみミブに毒を与えた。",
       EventKind::BuffDebuff,
       &jp::kEnvenomedLine,
       {"V", "Gフみミブ"},
       {},
       1},
      {"維持した。", EventKind::Maintenance, &jp::kKeptLine, {}, {}, -1},
      {"ムいク氷ラを使いたいが行動権が足りない。",
       EventKind::Maintenance,
       &jp::kNotEnoughRights,
       {"ムいク氷ラ"},
       {},
       -1},
      {"コはsVの維持を解除して行動権を回復",
       EventKind::Maintenance,
       &jp::kReleasedForRights,
       {"コ", "sV"},
       {},
       0},
      {"先頭の維持スキルを解除し、それを失わせた。",
       EventKind::Maintenance,
       &jp::kDispelledLine,
       {},
       {},
       -1},
      {"スキルが維持されていなかった。", EventKind::Maintenance, &jp::kNothingKeptLine, {}, {}, -1},
      {"コの使用パネルを白に変更。", EventKind::PitfallTax, &jp::kPitfallLine, {"コ"}, {}, 0},
      {"コは税で4点のHPを得た。", EventKind::PitfallTax, &jp::kTaxGainLine, {"コ"}, {4}, 0},
      {"Vは税で4点のHPを失った。", EventKind::PitfallTax, &jp::kTaxLossLine, {"V"}, {4}, 1},
      {"コは毒で3点のHPを失った。", EventKind::Poison, &jp::kPoisonLine, {"コ"}, {3}, 0},
      // Naturalisation also fits the alchemy line; it must be taken first.
      {"Vの白パネルを白パネルに変えた。",
       EventKind::Other,
       &jp::kNaturalisedLine,
       {"V", "白"},
       {},
       1},
      {"水パネルが無い。", EventKind::Other, &jp::kNoPanelLine, {"水"}, {}, -1},
      {"水パネルを風に変えた。", EventKind::Other, &jp::kConvertedLine, {"水", "風"}, {}, -1},
      {"風でないパネルが無い", EventKind::Other, &jp::kNoOtherPanelLine, {"風"}, {}, -1},
      {"コはsVを取得した", EventKind::Other, &jp::kAcquiredLine, {"コ", "sV"}, {}, 0},
  };
  // コ takes two bytes in Shift_JIS (83 52) and V one, so names of both widths are matched.
  const SideNames names = namesOf(sjis("コ"), "V");
  ShiftJisDecoder decoder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // 7 is an arbitrary line number that has to come back in the event.
    const EventReading reading = readEvent(sjis(c.line), names, 7, decoder);
    // A line that does not fit ends the whole test here, not just its case, as the event's fields
    // would then say nothing.
    ASSERT_EQ(reading.fit, EventFit::Fits);
    const LogEvent& event = reading.event;
    EXPECT_EQ(event.kind, c.kind);
    // Addresses are compared, which tells apart patterns of one kind, such as the two of
    // EventKind::Use.
    EXPECT_EQ(event.pattern, c.pattern);
    EXPECT_EQ(event.texts, c.texts);
    EXPECT_EQ(event.numbers, c.numbers);
    EXPECT_EQ(event.side, c.side);
    EXPECT_EQ(event.text, c.line);
    EXPECT_EQ(event.line, 7u);
  }
}

// A name is compared whole at the start of the line: one that ends in a
// lead byte keeps it even where the fixed text after it begins with a byte
// that could be its trail (は is 82 CD), and decodes to what it decodes to
// alone.
TEST(LogEvents, FindsEachSideByItsWholeName) {
  ShiftJisDecoder decoder;
  // Decoded straight through, 82 followed by は (82 CD) would pair up as 82 82, a full-width ｂ, and
  // leave CD as a half-width ﾍ. The expected text has U+FFFD for the cut byte and は whole.
  const std::string cut = "A\x82";          // a name cut inside a character
  const std::string utf8 = "\xE3\x83\xB3";  // ン in UTF-8, no Shift_JIS text
  struct Case {
    const char* what;
    std::string first, second, line;
    int side;
    std::string text;
  };
  // In the last case A using BはC and AはB using C give the same bytes, so the side stays open at
  // -1. Where one name begins the other, the fixed text after the name decides: ABに cannot be A,
  // as B is not に.
  const Case cases[] = {
      {"lead byte before は", cut, "B", cut + sjis("はXを使用した。"), 0,
       "A\xEF\xBF\xBDはXを使用した。"},
      {"UTF-8 bytes", "B", utf8, utf8 + sjis("に5点のダメージ"), 1,
       decoder.decode(utf8) + "に5点のダメージ"},
      {"one name begins the other", "AB", "A", "A" + sjis("に5点のダメージ"), 1,
       "Aに5点のダメージ"},
      {"the other way round", "A", "AB", "AB" + sjis("に5点のダメージ"), 1, "ABに5点のダメージ"},
      {"two sides of one name", "A", "A", "A" + sjis("に5点のダメージ"), -1, "Aに5点のダメージ"},
      {"a line either side fits", "A", "A" + sjis("はB"), "A" + sjis("はBはCを使用した。"), -1,
       "AはBはCを使用した。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EventReading reading = readEvent(c.line, namesOf(c.first, c.second), 1, decoder);
    ASSERT_EQ(reading.fit, EventFit::Fits);
    EXPECT_EQ(reading.event.side, c.side);
    EXPECT_EQ(reading.event.text, c.text);
  }
}

// BadNumber means that the wording fits but the number is not one %d writes, and badNumber then
// holds its characters. NoLine means that no pattern fits, and badNumber stays empty.
TEST(LogEvents, RefusesWhatOnlyLooksLikeAnEvent) {
  const SideNames names = namesOf("A", "B");
  ShiftJisDecoder decoder;
  struct Case {
    std::string line;
    EventFit fit;
    std::string badNumber;
  };
  const std::string longName(100, 'x');
  // 2147483648 is one above the largest 32-bit int, and 9223372036854775808 one above the largest
  // 64-bit one, where a plain parse would overflow. A minus is taken as part of the number, so -0
  // is a bad number; a plus is not, so +5 fits no line.
  const Case cases[] = {
      {sjis("Aに2147483648点のダメージ"), EventFit::BadNumber, "2147483648"},
      {sjis("Aに-2147483649点のダメージ"), EventFit::BadNumber, "-2147483649"},
      {sjis("Aに9223372036854775808点のダメージ"), EventFit::BadNumber, "9223372036854775808"},
      {sjis("Aに007点のダメージ"), EventFit::BadNumber, "007"},
      {sjis("-0点回復した。"), EventFit::BadNumber, "-0"},
      {sjis("+5点回復した。"), EventFit::NoLine, ""},
      {sjis("Aに点のダメージ"), EventFit::NoLine, ""},
      {sjis("Cに5点のダメージ"), EventFit::NoLine, ""},
      {sjis("Aは") + longName + sjis("を使用した。"), EventFit::NoLine, ""},
      {sjis("水風パネルが無い。"), EventFit::NoLine, ""},
      {"a line no turn holds", EventFit::NoLine, ""},
      {std::string(2000, 'A'), EventFit::NoLine, ""},
  };
  for (const Case& c : cases) {
    // The trace is cut to 60 bytes so that the line of 2000 does not fill the report.
    SCOPED_TRACE(c.line.substr(0, 60));
    const EventReading reading = readEvent(c.line, names, 1, decoder);
    EXPECT_EQ(reading.fit, c.fit);
    EXPECT_EQ(reading.badNumber, c.badNumber);
  }
}

// Only the one spelling that %d gives a 32-bit int is accepted: 07, -0 and +7 have a value but are
// never printed that way.
TEST(LogEvents, ReadsNumbersAsPercentDWritesThem) {
  struct Case {
    const char* text;
    bool written;
    int64_t value;
  };
  // 99999999999 would fit in the int64_t result, so it is the 32-bit range that has to refuse it.
  const Case cases[] = {
      {"0", true, 0},
      {"7", true, 7},
      {"-7", true, -7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483648},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"07", false, 0},
      {"-0", false, 0},
      {"+7", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"99999999999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t value = 0;
    EXPECT_EQ(writtenInteger(c.text, value), c.written);
    // The value is compared only for accepted texts; what a refusal leaves in it is not laid down
    // here.
    if (c.written) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
