/*
 * Warns about skill values that can be read but do nothing, or something other than their text
 * suggests. inspectSkills first fills the catalogue and, beside it, marks that tell where each
 * value stood and how its text was read. Then one short-lived SkillCheck per skill holds the
 * values against key lists and ranges, and sends each finding to the report with its place. The
 * table must be complete before the first check, because getskill and shortname are compared with
 * other skills' rows. The checks themselves only read the catalogue.
 */
#include "companion/checks/catalogue_check.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/match.h"
#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/skill_fields.h"
#include "catalogue/skill_reader.h"
#include "catalogue/text.h"
#include "companion/checks/catalogue_marks.h"
#include "companion/checks/readable_text.h"

namespace {

// The keys a buff or debuff token, or a special, is compared with.
constexpr const jp::Text* kBuffKeys[] = {&jp::kHasteKey, &jp::kFullRecoveryKey, &jp::kMirrorKey,
                                         &jp::kRumorKey};
constexpr const jp::Text* kDebuffKeys[] = {&jp::kConfuseKey, &jp::kDispelKey, &jp::kDisruptKey,
                                           &jp::kEnvenomKey};
constexpr const jp::Text* kSpecialKeys[] = {
    &jp::kRainKey,     &jp::kAmplifyKey,        &jp::kDeathKey,   &jp::kChainKey,
    &jp::kEruptionKey, &jp::kNaturalisationKey, &jp::kPitfallKey, &jp::kTaxKey};
// Specials that read option_element: as a token string of elements, or as
// one element name compared whole.
constexpr const jp::Text* kElementTallySpecials[] = {&jp::kRainKey, &jp::kAmplifyKey};
constexpr const jp::Text* kElementNameSpecials[] = {&jp::kNaturalisationKey, &jp::kTaxKey};
// Specials whose trigger acts while their skill is maintained.
constexpr const jp::Text* kMaintainedSpecials[] = {&jp::kPitfallKey, &jp::kTaxKey};

// The percent of damage prevent lets through: 0 stops all, 100 all passes.
constexpr int32_t kLeastPrevent = 0;
constexpr int32_t kMostPrevent = 100;
constexpr int32_t kKeptSkill = 1;  // the keep value that maintains a skill
// The levels selection pays for: 0 (free), one panel, two panels.
constexpr int32_t kLeastLevel = 0;
constexpr int32_t kMostLevel = 2;

// Compares the whole text with each key's sjis bytes, the form catalogue texts are kept in; the
// readable form serves messages only. N is deduced, so a key added to a list is tested and named
// in the warnings without further change.
template <size_t N>
bool isOneOf(const char* text, const jp::Text* const (&keys)[N]) {
  for (const jp::Text* key : keys) {
    if (sameText(text, key->sjis)) return true;
  }
  return false;
}

template <size_t N>
std::string keyList(const jp::Text* const (&keys)[N]) {
  // A space goes in front of each key but the first, so the list has none at either end.
  std::string list;
  for (const jp::Text* key : keys) list += (list.empty() ? "" : " ") + std::string(key->readable);
  return list;
}

// Spells the names from their readable forms, since ElementNames holds the bytes that catalogue
// text is compared with. An element added there has to be added here too, or the warnings leave it
// out.
std::string elementList() {
  std::string list;
  for (const jp::Text* name : {&jp::kSwordName, &jp::kFireName, &jp::kWaterName, &jp::kEarthName,
                               &jp::kWindName, &jp::kWhiteName}) {
    list += (list.empty() ? "" : " ") + std::string(name->readable);
  }
  return list;
}

// True for exactly one name: two names in a row, four bytes, match none, though each of their
// tokens would pass elementCode.
bool isElementName(const char* text) {
  for (const char* name : ElementNames) {
    if (sameText(text, name)) return true;
  }
  return false;
}

// Levels count downwards from kFirstSpeedLevel. The range tests come first, so the difference is
// not negative when its remainder is taken.
bool isSpeedLevel(int32_t speed) {
  return speed <= kFirstSpeedLevel && speed >= kLastSpeedLevel &&
         (kFirstSpeedLevel - speed) % kSpeedStep == 0;
}

// The two-byte tokens of a token string, at byte offsets 0, 2, 4, ...
std::vector<TwoByteToken> tokensOf(const char* text) {
  std::vector<TwoByteToken> tokens;
  // A text of 5 bytes gives tokens at 0, 2 and 4, the last with only one byte of text left. An
  // empty text gives no tokens, so the checks that loop over tokens pass it without a warning.
  const size_t length = std::strlen(text);
  for (size_t p = 0; p < length; p += kShortnameBytes) tokens.push_back(twoByteTokenAt(text, p));
  return tokens;
}

// The warnings about the values of one skill.
class SkillCheck {
 public:
  // Keeps references to its arguments, file included, so it must not outlive them. The index has
  // to be a row of SkillTable, and marks the ones recorded for that same row.
  SkillCheck(const Catalogue& catalogue, int32_t index, const SkillMarks& marks,
             const std::string& file, ShiftJisDecoder& decoder, CheckReport& report)
      : catalogue_(catalogue),
        index_(index),
        skill_(catalogue.SkillTable[index]),
        marks_(marks),
        file_(file),
        decoder_(decoder),
        report_(report) {}

  // The checks don't depend on one another, and none stops the rest: one skill can collect several
  // warnings. Their order here is the order in which the report receives them.
  void run() {
    checkLevel();
    checkNumbers();
    checkCosts();
    checkSpeedAndUses();
    checkKeys("buff", &SkillDef::buff, kBuffKeys);
    checkKeys("debuff", &SkillDef::debuff, kDebuffKeys);
    checkSpecial();
    checkGetskill();
    checkShortname();
    checkMaintained();
    checkBreflect();
  }

 private:
  std::string text(const char* bytes) const { return "\"" + readableText(decoder_, bytes) + "\""; }

  // At the field's element, or at the skill when it has none.
  Place at(const char* fieldName) const {
    // The code is used as an index without a test, so fieldName must be a name that skillFieldCode
    // knows.
    const int32_t code = skillFieldCode(fieldName);
    if (marks_.seen[static_cast<size_t>(code)]) return marks_.fields[static_cast<size_t>(code)];
    return marks_.skill;
  }
  // Every warning of this class ends up here; the overload below only looks up the place of a
  // field first.
  void warn(const char* kind, const Place& place, const std::string& what) const {
    report_.warning(file_, place.line, place.column, kind, label() + ": " + what);
  }
  void warn(const char* kind, const char* fieldName, const std::string& what) const {
    warn(kind, at(fieldName), what);
  }

  std::string label() const {
    // Skills are counted from 1 for the reader: index 0 is shown as "skill 1". The shortname
    // follows in quotes when there is one.
    std::string label = "skill " + std::to_string(index_ + 1);
    if (skill_.shortname[0] != '\0') label += " " + text(skill_.shortname);
    return label;
  }

  // Only the levels that selection knows are ever paid for.
  void checkLevel() const {
    const int32_t level = skill_.level;
    if (level >= kLeastLevel && level <= kMostLevel) return;
    warn("level", "level",
         "level " + std::to_string(level) +
             " is no level (0, 1 or 2): the skill is never paid for, so never chosen");
  }

  void checkNumbers() const {
    // Field codes start at 1 and index the marks directly, so the loop includes kSkillFieldCount
    // itself.
    for (int32_t code = 1; code <= kSkillFieldCount; ++code) {
      const NumberMark& mark = marks_.numbers[static_cast<size_t>(code)];
      if (mark.seen) warnNumber(skillField(code).name, mark);
    }
    for (size_t k = 0; k < marks_.optionNumbers.size(); ++k) {
      // Options have no field codes of their own; they are numbered by position, so mark 0 is
      // shown as "option 1".
      const NumberMark& mark = marks_.optionNumbers[k];
      if (mark.seen) warnNumber("option " + std::to_string(k + 1), mark);
    }
  }

  // Works from the judgement recorded while reading, because the stored integer cannot tell a
  // written 0 from a word that was read as 0. The warning quotes the text as written beside the
  // value it gave.
  void warnNumber(const std::string& field, const NumberMark& mark) const {
    const std::string shown = field + " " + text(mark.text.c_str());
    const std::string readAs = std::to_string(mark.judgement.readAs);
    switch (mark.judgement.fault) {
      case NumberTextFault::FullWidth:
        warn("number", mark.place,
             shown + " is written in full-width digits, which read as " + readAs + ": write " +
                 mark.judgement.meant);
        break;
      case NumberTextFault::TrailingText:
        warn("number", mark.place,
             shown + " reads as " + readAs + ": only its leading digits count");
        break;
      case NumberTextFault::NoDigits:
        warn("number", mark.place,
             shown + " is no number and reads as 0: write it in digits (0-9)");
        break;
      case NumberTextFault::None:
        break;
    }
  }

  void checkCosts() const {
    const int32_t level = skill_.level;
    // There may be more cost texts than the skill has room for; only those that skill_.cost can
    // hold are looked at.
    const int given = std::min(marks_.costTexts, kCostStrings);
    // With no cost text there is no cost place to point at, so the warning stands at the level.
    if ((level == 1 || level == 2) && given == 0) {
      warn("cost", "level",
           "a level " + std::to_string(level) + " skill without a cost is paid with " +
               jp::kSwordName.readable + " panels");
    }
    for (int k = 0; k < given; ++k) {
      const char* cost = skill_.cost[k];
      const Place place = marks_.costs[static_cast<size_t>(k)];
      // A free skill's costs are judged only on being there; the element and length tests below
      // would add nothing.
      if (level == 0) {
        if (cost[0] != '\0') {
          warn("cost", place,
               "cost " + text(cost) + " is never paid: a level 0 skill needs no panels");
        }
        continue;
      }
      const std::vector<TwoByteToken> tokens = tokensOf(cost);
      // Each bad token is warned about separately, so a two-panel cost with two unknown names
      // gives two warnings.
      for (const TwoByteToken& token : tokens) {
        if (elementCode(token.bytes) < 0) {
          warn("cost", place,
               "cost " + text(cost) + ": " + text(token.bytes) +
                   " is no element (the elements: " + elementList() + ")");
        }
      }
      // One token is one panel. A level 2 skill with a two-byte cost has 1 token and is warned
      // that it names 1 panel but pays two; an empty cost counts as 0 panels. Other levels are
      // left out, since checkLevel reports them.
      if ((level == 1 || level == 2) && tokens.size() != static_cast<size_t>(level)) {
        warn("cost", place,
             "cost " + text(cost) + " names " + std::to_string(tokens.size()) +
                 (tokens.size() == 1 ? " panel" : " panels") + ", but a level " +
                 std::to_string(level) + " skill pays " + (level == 1 ? "one" : "two"));
      }
    }
  }

  void checkSpeedAndUses() const {
    // The three values are tested separately, so a skill wrong in all of them gets three warnings.
    if (!isSpeedLevel(skill_.speed)) {
      warn("speed", "speed",
           "speed " + std::to_string(skill_.speed) + " is no speed level (" +
               std::to_string(kFirstSpeedLevel) + " down to " + std::to_string(kLastSpeedLevel) +
               " in steps of " + std::to_string(kSpeedStep) + "): the skill never takes effect");
    }
    if (skill_.maxuse <= 0) {
      warn("maxuse", "maxuse",
           "maxuse " + std::to_string(skill_.maxuse) + ": the skill can never be used");
    }
    if (skill_.prevent < kLeastPrevent || skill_.prevent > kMostPrevent) {
      warn("prevent", "prevent",
           "prevent " + std::to_string(skill_.prevent) + " is outside " +
               std::to_string(kLeastPrevent) + " to " + std::to_string(kMostPrevent) +
               " (the percent of damage let through while maintained)");
    }
  }

  // The member pointer lets one method serve buff and debuff. fieldName is used both to find the
  // place and in the message, so it must name the same field as the pointer.
  template <size_t N>
  void checkKeys(const char* fieldName, char (SkillDef::*field)[kTextSize],
                 const jp::Text* const (&keys)[N]) const {
    const char* value = skill_.*field;
    for (const TwoByteToken& token : tokensOf(value)) {
      if (!isOneOf(token.bytes, keys)) {
        warn("key", fieldName,
             std::string(fieldName) + " " + text(value) + ": " + text(token.bytes) + " is no " +
                 fieldName + " key (the keys: " + keyList(keys) + ")");
      }
    }
  }

  void checkSpecial() const {
    const char* special = skill_.special;
    // An empty special is normal and passes; any other text has to equal a keyword as a whole, not
    // token by token.
    if (special[0] != '\0' && !isOneOf(special, kSpecialKeys)) {
      warn("special", "special",
           "special " + text(special) + " is no keyword (the keywords: " + keyList(kSpecialKeys) +
               "): it does nothing");
    }
    if (special[0] == '\0' && marks_.options > 0) {
      warn("special", "option", "option values without a special are never read");
    }
    const char* elements = skill_.option_element;
    // All that follows judges how option_element is used, so an empty one ends the check.
    if (elements[0] == '\0') return;
    // The special decides how the elements are read. Two valid names in a row pass here as two
    // tokens, but are warned about in the next branch, which wants a single name.
    if (isOneOf(special, kElementTallySpecials)) {
      for (const TwoByteToken& token : tokensOf(elements)) {
        if (elementCode(token.bytes) < 0) {
          warn("option-element", "option_element",
               "option_element " + text(elements) + ": " + text(token.bytes) +
                   " is no element (the elements: " + elementList() + ")");
        }
      }
    } else if (isOneOf(special, kElementNameSpecials)) {
      if (!isElementName(elements)) {
        warn("option-element", "option_element",
             "option_element " + text(elements) + " is not one element name (" + elementList() +
                 "): " + decoder_.decode(special) + " compares it whole, so it never matches");
      }
    } else {
      // Reached without a special, with one that ignores elements, and with an unknown one. The
      // last gets this warning besides the one about the keyword.
      const std::string user =
          special[0] == '\0' ? "a skill without a special" : "special " + text(special);
      warn("option-element", "option_element",
           "option_element " + text(elements) + " is not used by " + user + " (only " +
               keyList(kElementTallySpecials) + " " + keyList(kElementNameSpecials) + " use it)");
    }
  }

  // Looks each token up in the whole table, the skill's own row included, so a skill that names
  // itself is accepted. The search for a token ends at its first match.
  void checkGetskill() const {
    for (const TwoByteToken& token : tokensOf(skill_.getskill)) {
      bool found = false;
      for (int32_t j = 0; j < catalogue_.skillCount && !found; ++j) {
        found = tokenNamesSkill(token.bytes, catalogue_.SkillTable[j]);
      }
      if (!found) {
        warn("getskill", "getskill",
             "getskill " + text(skill_.getskill) + ": " + text(token.bytes) + " names no skill");
      }
    }
  }

  void checkShortname() const {
    // Skills without a shortname are not duplicates of one another.
    if (skill_.shortname[0] == '\0') return;
    // Only earlier rows are searched, so the first holder of a name is not warned about. If skills
    // 1, 4 and 7 share one, 4 and 7 are each told about skill 1, and the return keeps 7 from also
    // being told about 4.
    for (int32_t j = 0; j < index_; ++j) {
      if (std::strcmp(catalogue_.SkillTable[j].shortname, skill_.shortname) != 0) continue;
      warn("shortname", "shortname",
           "shortname " + text(skill_.shortname) + " is also skill " + std::to_string(j + 1) +
               "'s: a roster token gives both skills, getskill only the first");
      return;
    }
  }

  // A maintained skill needs at least one effect that lasts: a protection, a prevent or one of the
  // maintained specials. One of them is enough to pass.
  void checkMaintained() const {
    if (skill_.keep != kKeptSkill) return;
    bool protects = false;
    for (const int32_t flag : skill_.protection) protects = protects || flag != 0;
    // 100 lets all damage through and so counts as no effect. A skill with prevent 80 and nothing
    // else passes; the same skill with prevent 100 is warned about.
    const bool prevents = skill_.prevent != kMostPrevent;
    if (!protects && !prevents && !isOneOf(skill_.special, kMaintainedSpecials)) {
      warn("keep", "keep",
           std::string("maintained (keep 1), but nothing of it works while maintained "
                       "(protection, prevent, ") +
               keyList(kMaintainedSpecials) + "): it only costs an action right each turn");
    }
  }

  void checkBreflect() const {
    // Judges the text, not the stored value: "01" is warned about whatever number it gives, and
    // the message adds the value it was read as.
    const std::string& raw = marks_.breflectText;
    // A skill that leaves breflect out has no text to judge.
    if (!marks_.seen[static_cast<size_t>(skillFieldCode("breflect"))]) return;
    if (raw == "0" || raw == "1") return;
    warn("breflect", "breflect",
         "breflect " + text(raw.c_str()) + " is neither 0 nor 1; it is read as " +
             std::to_string(skill_.breflect));
  }

  const Catalogue& catalogue_;
  // Counted from 0, as the table is; only messages add 1.
  int32_t index_;
  const SkillDef& skill_;
  const SkillMarks& marks_;
  const std::string& file_;
  // Held by reference, so the const checks can still decode text and add warnings through these
  // two.
  ShiftJisDecoder& decoder_;
  CheckReport& report_;
};

}  // namespace

// Only the first two bytes count: the token "ab" names a skill called "abcd" as well as one called
// "ab". The comparison stops at a NUL, so a one-byte token matches only a one-byte shortname.
bool tokenNamesSkill(const char* token, const SkillDef& skill) {
  return std::strncmp(token, skill.shortname, kShortnameBytes) == 0;
}

// path is the file that is read, file the name that warnings carry. The catalogue passed in is
// filled here and stays with the caller.
void checkCatalogue(const std::string& path, const std::string& file, Catalogue& catalogue,
                    ShiftJisDecoder& decoder, CheckReport& report) {
  auto marks = std::make_unique<CatalogueMarks>(file, decoder, report);
  // Has to run before the loop, which takes skillCount, the rows and their marks from it. The
  // marks must live until the last check, as each SkillCheck refers to them.
  inspectSkills(path, catalogue, *marks);
  for (int32_t j = 0; j < catalogue.skillCount; ++j) {
    SkillCheck(catalogue, j, marks->of(j), file, decoder, report).run();
  }
}
