/*
 * Turns the text fields of each loaded skill into small codes, counts and lists, so that a use can
 * test a bit or walk a list instead of parsing Shift_JIS. Texts are walked two bytes at a time
 * from offset 0, or compared whole where the full text is the name. The pass must run after the
 * whole catalogue is loaded, because a getskill token may name a skill that stands later in the
 * table.
 */
#include "catalogue/skill_texts.h"

#include <cstring>

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue/text.h"

namespace {

// A special names its kind with the whole text.
SpecialKind specialKindOf(const char* special) {
  struct Named {
    const jp::Text& key;
    SpecialKind kind;
  };
  static constexpr Named kKinds[] = {
      {jp::kRainKey, SpecialKind::Rain},
      {jp::kAmplifyKey, SpecialKind::Amplify},
      {jp::kDeathKey, SpecialKind::Death},
      {jp::kChainKey, SpecialKind::Chain},
      {jp::kEruptionKey, SpecialKind::Eruption},
      {jp::kNaturalisationKey, SpecialKind::Naturalisation},
      {jp::kPitfallKey, SpecialKind::Pitfall},
      {jp::kTaxKey, SpecialKind::Tax},
  };
  // Tested before the keys, since an empty text would otherwise fall through to Other.
  if (special[0] == '\0') return SpecialKind::None;
  for (const Named& named : kKinds) {
    if (sameText(special, named.key.sjis)) return named.kind;
  }
  return SpecialKind::Other;
}

// The keys of a buff or debuff text, in text order: each key is one
// double-byte character at an even offset, compared as two raw bytes (the
// second byte of a key may be an ASCII code, as the rumor key's is).
template <typename Key, size_t keys>
uint8_t keysOf(const char* text, const jp::Text* const (&names)[keys],
               std::array<Key, kMaxTextTokens>& out) {
  // Only the first count entries of out are written; what lies beyond them is left as it was, so
  // readers must stop at the count.
  uint8_t count = 0;
  const size_t length = std::strlen(text);
  for (size_t p = 0; p < length; p += 2) {
    for (size_t k = 0; k < keys; ++k) {
      if (sameToken(text + p, names[k]->sjis)) {
        // The row number becomes the enum value, so the name tables and the enums must be
        // reordered together.
        out[count++] = static_cast<Key>(k);
        break;
      }
    }
  }
  return count;
}

// In the order of BuffKey and DebuffKey.
constexpr const jp::Text* kBuffKeyNames[] = {&jp::kHasteKey, &jp::kFullRecoveryKey, &jp::kMirrorKey,
                                             &jp::kRumorKey};
constexpr const jp::Text* kDebuffKeyNames[] = {&jp::kConfuseKey, &jp::kDispelKey, &jp::kDisruptKey,
                                               &jp::kEnvenomKey};

// The first skill whose whole shortname is the token, or -1.
int skillOfToken(const Catalogue& catalogue, const char* token) {
  for (int j = 0; j < catalogue.skillCount; ++j) {
    if (std::strcmp(catalogue.SkillTable[j].shortname, token) == 0) return j;
  }
  return -1;
}

bool isSpeedLevel(int32_t speed) {
  // The range test comes first, which also keeps the subtraction from overflowing. Speed 45 gives
  // 85 % 5 = 0 and is a level; 42 gives 82 % 5 = 2 and is none.
  return speed >= kLastSpeedLevel && speed <= kFirstSpeedLevel &&
         (speed - kLastSpeedLevel) % kSpeedStep == 0;
}

void compileSkill(const Catalogue& catalogue, const SkillDef& skill, CompiledSkill& compiled,
                  CompiledLists& lists) {
  compiled.speedLevel = isSpeedLevel(skill.speed) ? skill.speed : kNoSpeedLevel;
  compiled.special = specialKindOf(skill.special);

  compiled.optionElement = -1;
  for (int e = 0; e < kElementCount; ++e) {
    if (sameText(skill.option_element, ElementNames[e])) {
      compiled.optionElement = static_cast<int8_t>(e);
    }
  }
  // Counted apart from the whole-text match above: a text of two element names leaves
  // optionElement at -1, yet both are tallied here.
  compiled.optionElementTally = {};
  const size_t length = std::strlen(skill.option_element);
  for (size_t p = 0; p < length; p += 2) {
    const int code = elementCode(skill.option_element + p);
    if (code >= 0) ++compiled.optionElementTally[static_cast<size_t>(code)];
  }

  compiled.buffKeyCount = keysOf(skill.buff, kBuffKeyNames, lists.buffKeys);
  compiled.debuffKeyCount = keysOf(skill.debuff, kDebuffKeyNames, lists.debuffKeys);

  compiled.acquiredCount = 0;
  const size_t tokens = std::strlen(skill.getskill);
  for (size_t p = 0; p < tokens; p += 2) {
    const TwoByteToken token = twoByteTokenAt(skill.getskill, p);
    const int acquired = skillOfToken(catalogue, token.bytes);
    // Tokens that name no skill are dropped, while repeated ones are kept. The index fits int8_t
    // because kMaxSkills is at most 127.
    if (acquired >= 0) lists.acquired[compiled.acquiredCount++] = static_cast<int8_t>(acquired);
  }

  // Derived last, from the kind and counts set above.
  compiled.steps = 0;
  if (compiled.special == SpecialKind::Naturalisation) compiled.steps |= kNaturalisationStep;
  if (compiled.buffKeyCount != 0) compiled.steps |= kBuffStep;
  if (compiled.debuffKeyCount != 0) compiled.steps |= kDebuffStep;
  if (compiled.acquiredCount != 0) compiled.steps |= kAcquisitionStep;
  if (skill.alchemy[0] != '\0') compiled.steps |= kAlchemyStep;
}

}  // namespace

void compileSkillTexts(Catalogue& catalogue) {
  for (int i = 0; i < catalogue.skillCount; ++i) {
    compileSkill(catalogue, catalogue.SkillTable[i], catalogue.compiled[i],
                 catalogue.compiledLists[i]);
  }
}
