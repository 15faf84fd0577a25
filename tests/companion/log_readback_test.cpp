// Every log skill-battle writes reads back: generated catalogues and rosters
// with odd names (a lone lead byte at the end, UTF-8 bytes, markup, spaces,
// full-width digits, the Shift_JIS rows 0xFA to 0xFC whose trail bytes lie
// in the ASCII range, control codes, names of the full 99 bytes) and skills
// of every kind, each played over several seeds in memory. Each log is read
// by the reader alone, with the names as the engine wrote them (decoded),
// the uses of the skills by their sides, the final hit points and who was
// defeated as the engine has them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/limits.h"
#include "catalogue/skill_reader.h"
#include "combatants/roster.h"
#include "companion/logs/log_reader.h"
#include "companion/logs/log_text.h"
#include "companion/pages/match_page.h"
#include "log_test_support.h"

namespace {

using log_test_support::sjis;

constexpr uint32_t kGeneratorSeed = 20240611;
constexpr int kFolders = 150;
constexpr uint32_t kSeedsPerFolder = 4;
constexpr int kSkills = 10;

// The skills' shortnames, one double-byte character each.
const char* const kShortnames[kSkills] = {"火", "水", "地", "風", "剣",
                                          "白", "炎", "氷", "雷", "光"};

// Pieces of skills' names, in UTF-8. ⅰ, Ⅹ, 纊 and 黑 are written FA 40,
// FA 53, FA 5C and FC 4B: a lead byte of the last rows with a trail byte
// in the ASCII range.
const char* const kSkillPieces[] = {
    "火炎", "ｶﾀｶﾅ", " ",  "１２３", "<b>&amp;", "ⅰ", "Ⅹ", "纊", "黑", "㈱",   "№",
    "噂",   "鏡",   "毒", "～∥￢",  "ABC",      "x", "[", "]",  "\\", "残り", "は",
};

// Pieces of roster names, as bytes: the file is read as it is.
const char* const kRosterPieces[] = {
    "\x8C\x95\x8E\x6D",  // 剣士
    "\x82\x50\x82\x51",  // １２
    "<b>&amp;",
    "\xFA\x40\xFC\x4B",          // ⅰ黑
    "\xE7\x81\xAB\xE7\x82\x8E",  // 火炎 in UTF-8
    "\xE3\x83\xAC\xE3\x83\xB3",  // レン in UTF-8
    "\x1B[31m",                  // an escape sequence
    "\x7F",
    "\xA0",
    "\xFF",
    "\xB1\xB2",  // ｱｲ
    "A",
    "\\",
};

// Lead bytes that may end a name, cut inside a character.
const char kLoneLeads[] = {'\x81', '\x82', '\x9F', '\xE0', '\xEF', '\xFC'};

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  template <typename T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

  // A skill's name in UTF-8 of at most 99 bytes in Shift_JIS; sometimes
  // exactly 99. Not one that the status block cannot tell from its marks:
  // one that ends in " 毒" or stands in brackets.
  std::string skillName() {
    std::string name;
    const int pieces = below(6);
    for (int i = 0; i < pieces; ++i) {
      const std::string next = name + pick(kSkillPieces);
      if (sjis(next).size() > static_cast<size_t>(kMaxTextBytes)) break;
      name = next;
    }
    if (below(5) == 0) {
      while (sjis(name).size() < static_cast<size_t>(kMaxTextBytes)) name += 'y';
    }
    // The catalogue reader trims a text's ends.
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (name.size() >= 4 && name.substr(name.size() - 4) == " 毒") name += 'z';
    if (!name.empty() && name.front() == '[' && name.back() == ']') name += 'z';
    return name;
  }

  // A roster name of 1 to 99 bytes without blanks.
  std::string rosterName() {
    std::string name;
    const int pieces = 1 + below(5);
    for (int i = 0; i < pieces; ++i) {
      const std::string piece = pick(kRosterPieces);
      if (name.size() + piece.size() > static_cast<size_t>(kMaxTextBytes)) break;
      name += piece;
    }
    if (below(4) == 0) {
      while (name.size() < static_cast<size_t>(kMaxTextBytes) - 1) name += 'z';
    }
    if (below(3) == 0 && name.size() < static_cast<size_t>(kMaxTextBytes)) {
      name += pick(kLoneLeads);
    }
    return name;
  }

  std::string element() { return pick(kElementWords); }

 private:
  static constexpr const char* kElementWords[] = {"剣", "火", "水", "地", "風", "白"};
  std::mt19937 random_;
};

std::string cdata(const std::string& text) { return "<![CDATA[" + text + "]]>"; }

// A catalogue of kSkills skills of every kind, each named by the generator.
std::string catalogueText(Generator& g, std::vector<std::string>& names) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skills>\n";
  const int speeds[] = {60, 60, 30, 10, 0, -20, -40, 7};
  const int damages[] = {0, 5, 12, 30, -6};
  const int cures[] = {0, 0, 5, -8, 20};
  for (int i = 0; i < kSkills; ++i) {
    names.push_back(g.skillName());
    xml += "<skill><shortname>" + std::string(kShortnames[i]) + "</shortname><name>" +
           cdata(names.back()) + "</name>";
    if (g.below(4) == 0) xml += "<level>1</level><cost>" + g.element() + "</cost>";
    xml += "<speed>" + std::to_string(g.pick(speeds)) + "</speed>";
    xml += "<damage>" + std::to_string(g.pick(damages)) + "</damage>";
    xml += "<cure>" + std::to_string(g.pick(cures)) + "</cure>";
    xml += "<maxuse>" + std::to_string(1 + g.below(2)) + "</maxuse>";
    if (g.below(4) == 0) xml += "<limited>2</limited>";
    switch (g.below(8)) {
      case 0:
        xml += "<keep>1</keep><special>税</special><option>" + std::to_string(3 + g.below(40)) +
               "</option><option_element>" + g.element() + "</option_element>";
        break;
      case 1:
        xml += "<keep>1</keep><special>陥穽</special>";
        break;
      case 2:
        xml += "<keep>1</keep><protection>" + g.element() + "</protection><prevent>50</prevent>";
        break;
      case 3:
        xml += "<special>帰化</special><option>3</option><option_element>" + g.element() +
               "</option_element>";
        break;
      case 4:
        xml += "<alchemy>" + g.element() + g.element() + "</alchemy>";
        break;
      case 5:
        xml += "<getskill>" + std::string(kShortnames[g.below(kSkills)]) + "</getskill>";
        break;
      default:
        break;
    }
    const char* buffs[] = {"", "", "快", "早", "鏡", "噂", "快鏡"};
    const char* debuffs[] = {"", "", "毒", "惑", "解", "撹", "毒撹"};
    const std::string buff = g.pick(buffs);
    const std::string debuff = g.pick(debuffs);
    if (!buff.empty()) xml += "<buff>" + buff + "</buff>";
    if (!debuff.empty()) xml += "<debuff>" + debuff + "</debuff>";
    if (g.below(3) == 0) xml += "<breflect>1</breflect>";
    xml += "</skill>\n";
  }
  return xml + "</skills>\n";
}

struct Entry {
  std::string name;        // bytes
  std::string shortnames;  // bytes
};

std::string rosterText(Generator& g, std::array<Entry, 2>& entries) {
  const int hps[] = {1, 20, 60, 150, 0, -5};
  for (Entry& entry : entries) {
    entry.name = g.rosterName();
    entry.shortnames.clear();
    const int skills = 1 + g.below(6);
    for (int i = 0; i < skills; ++i) entry.shortnames += sjis(kShortnames[g.below(kSkills)]);
  }
  if (g.below(10) == 0) entries[1].name = entries[0].name;  // two sides of one name
  std::string text = "2\n";
  for (const Entry& entry : entries) {
    const int sense = g.below(8) - 2;  // -2 to 5: no rows for 0 and below
    text += std::to_string(g.pick(hps)) + " " + std::to_string(1 + g.below(3)) + " " +
            std::to_string(sense) + " " + entry.shortnames + " " + entry.name + "\n";
  }
  return text;
}

// What the generated inputs held, so that the test shows it met them.
struct Seen {
  int matches = 0;
  int loneLeadNames = 0;
  int fullLengthNames = 0;
  int lastRowsWithAsciiTrail = 0;
  int uses = 0;
  int flagBeyondHitPoints = 0;
};

bool holdsLastRowsWithAsciiTrail(const std::string& bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    const unsigned char trail = static_cast<unsigned char>(bytes[i + 1]);
    if (lead >= 0xFA && lead <= 0xFC && trail >= 0x40 && trail <= 0x7E) return true;
  }
  return false;
}

bool endsInLoneLead(const std::string& name) {
  for (const char lead : kLoneLeads) {
    if (name.back() == lead) return true;
  }
  return false;
}

bool hasRawControl(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      return true;
    }
  }
  return false;
}

void checkMatch(const Catalogue& catalogue, const std::vector<std::string>& skillNames,
                const std::array<Entry, 2>& entries, const RosterEntry (&roster)[2], uint32_t seed,
                Seen& seen) {
  const auto played = log_test_support::playInMemory(catalogue, roster[0], roster[1], seed);
  MatchLog log;
  try {
    log = parseMatchLog(played.log, "resultia.txt");
  } catch (const LogError& e) {
    ADD_FAILURE() << e.what();
    return;
  }
  ++seen.matches;
  ShiftJisDecoder decoder;
  const std::array<std::string, 2> names = {decoder.decode(entries[0].name),
                                            decoder.decode(entries[1].name)};
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(log.opening[side].name, names[side]);
    EXPECT_EQ(log.final[side].name, names[side]);
    // The opening list: the skill of each two-byte token, in order.
    std::vector<std::string> expected;
    const std::string& tokens = entries[side].shortnames;
    for (size_t p = 0; p + 1 < tokens.size(); p += 2) {
      for (int k = 0; k < kSkills; ++k) {
        if (tokens.substr(p, 2) == sjis(kShortnames[k])) expected.push_back(skillNames[k]);
      }
    }
    std::vector<std::string> opening;
    for (const LoggedSkill& skill : log.opening[side].skills) opening.push_back(skill.name);
    EXPECT_EQ(opening, expected) << "side " << side;
    for (const LoggedSkill& skill : log.final[side].skills) {
      EXPECT_NE(std::find(skillNames.begin(), skillNames.end(), skill.name), skillNames.end())
          << skill.name;
    }
    EXPECT_EQ(log.final[side].hp, played.result.sides[side].hp);
  }
  for (const LoggedTurn& turn : log.turns) {
    for (const LogEvent& event : turn.events) {
      if (event.pattern != &jp::kUseLine) continue;
      ++seen.uses;
      EXPECT_NE(std::find(skillNames.begin(), skillNames.end(), event.texts[1]), skillNames.end())
          << event.text;
      if (names[0] != names[1]) {
        ASSERT_GE(event.side, 0) << event.text;
        EXPECT_EQ(event.texts[0], names[event.side]);
      }
    }
  }
  EXPECT_EQ(log.turns.back().number, played.result.lastTurn);
  if (names[0] != names[1]) {
    for (int side = 0; side < 2; ++side) {
      const SideResult& engine = played.result.sides[side];
      EXPECT_EQ(log.defeated(side), engine.defeated) << "side " << side;
      if (engine.defeated != (engine.hp <= 0)) ++seen.flagBeyondHitPoints;
    }
  }
  EXPECT_FALSE(hasRawControl(logText(log)));
  EXPECT_FALSE(renderMatchPage(log, "resultia.txt", 1).empty());
}

TEST(LogReadback, EveryGeneratedMatchReadsBackWithItsNames) {
  Generator g(kGeneratorSeed);
  Seen seen;
  for (int folder = 0; folder < kFolders; ++folder) {
    std::vector<std::string> skillNames;
    const std::string xml = catalogueText(g, skillNames);
    std::array<Entry, 2> entries;
    const std::string roster = rosterText(g, entries);
    SCOPED_TRACE(xml + roster);
    auto catalogue = std::make_unique<Catalogue>();
    setSkillDefaults(*catalogue);
    std::string error;
    ASSERT_TRUE(loadSkillsFromMemory(xml.data(), xml.size(), "Skills.xml", *catalogue, error))
        << error;
    compileCosts(*catalogue);
    for (int k = 0; k < kSkills; ++k) {
      ASSERT_EQ(catalogue->SkillTable[k].name, sjis(skillNames[k]));
      if (holdsLastRowsWithAsciiTrail(catalogue->SkillTable[k].name)) ++seen.lastRowsWithAsciiTrail;
    }
    Roster loaded;
    ASSERT_EQ(parseRoster(roster.data(), roster.size(), "chara.txt", loaded, error),
              RosterStatus::Loaded)
        << error;
    const RosterEntry pair[2] = {loaded[0], loaded[1]};
    for (const Entry& entry : entries) {
      if (endsInLoneLead(entry.name)) ++seen.loneLeadNames;
      if (entry.name.size() == static_cast<size_t>(kMaxTextBytes)) ++seen.fullLengthNames;
      if (holdsLastRowsWithAsciiTrail(entry.name)) ++seen.lastRowsWithAsciiTrail;
    }
    for (uint32_t s = 0; s < kSeedsPerFolder; ++s) {
      checkMatch(*catalogue, skillNames, entries, pair, 7000 + s * 131, seen);
    }
  }
  EXPECT_EQ(seen.matches, kFolders * static_cast<int>(kSeedsPerFolder));
  EXPECT_GT(seen.loneLeadNames, 10);
  EXPECT_GT(seen.fullLengthNames, 10);
  EXPECT_GT(seen.lastRowsWithAsciiTrail, 10);
  EXPECT_GT(seen.uses, 1000);
  EXPECT_GT(seen.flagBeyondHitPoints, 0);
}

}  // namespace
