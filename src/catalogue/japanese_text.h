#pragma once

// Every piece of Japanese text the program writes or compares, in one place.
// The program works on Shift_JIS bytes only; each entry keeps its readable
// spelling (UTF-8) beside the bytes so that a reader can check them, and the
// test suite proves that the bytes spell the text.

namespace jp {

struct Text {
  const char* sjis;      // the bytes the program writes and compares
  const char* readable;  // the same text in UTF-8, for people and tests
};

// One entry a line, however long, so that bytes and spelling stay side by side.
// clang-format off

// Elements: the six panel names, in code order.
inline constexpr Text kSwordName{"\x8C\x95", "剣"};
inline constexpr Text kFireName{"\x89\xCE", "火"};
inline constexpr Text kWaterName{"\x90\x85", "水"};
inline constexpr Text kEarthName{"\x92\x6E", "地"};
inline constexpr Text kWindName{"\x95\x97", "風"};
inline constexpr Text kWhiteName{"\x94\x92", "白"};

// Keywords of special rules, compared as a whole text.
inline constexpr Text kRainKey{"\x89\x4A", "雨"};
inline constexpr Text kAmplifyKey{"\x91\x9D\x95\x9D", "増幅"};
inline constexpr Text kDeathKey{"\x83\x66\x83\x58", "デス"};
inline constexpr Text kChainKey{"\x98\x41\x8D\xBD", "連鎖"};
inline constexpr Text kEruptionKey{"\x95\xAC\x89\xCE", "噴火"};
inline constexpr Text kNaturalisationKey{"\x8B\x41\x89\xBB", "帰化"};
inline constexpr Text kPitfallKey{"\x8A\xD7\xE2\x76", "陥穽"};
inline constexpr Text kTaxKey{"\x90\xC5", "税"};

// Buff keys, acting on the user.
inline constexpr Text kHasteKey{"\x91\x81", "早"};
inline constexpr Text kFullRecoveryKey{"\x89\xF5", "快"};
inline constexpr Text kMirrorKey{"\x8B\xBE", "鏡"};
inline constexpr Text kRumorKey{"\x89\x5C", "噂"};

// Debuff keys, acting on the target.
inline constexpr Text kConfuseKey{"\x98\x66", "惑"};
inline constexpr Text kDispelKey{"\x89\xF0", "解"};
inline constexpr Text kDisruptKey{"\x8A\x68", "撹"};
inline constexpr Text kEnvenomKey{"\x93\xC5", "毒"};

// Status block.
inline constexpr Text kStatusName{"\x96\xBC\x91\x4F:%s\n", "名前:%s\n"};
inline constexpr Text kStatusHp{"HP:%d/%d  ", "HP:%d/%d  "};
inline constexpr Text kStatusMovesSense{"\x8E\xE8\x90\x94:%d \x8A\xB4\x90\xAB:%d\n", "手数:%d 感性:%d\n"};
inline constexpr Text kStatusSkills{"\x83\x58\x83\x4C\x83\x8B\n", "スキル\n"};
inline constexpr Text kStatusPoisonMark{" \x93\xC5", " 毒"};
inline constexpr Text kStatusRumorMark{"\x89\x5C", "噂"};
inline constexpr Text kStatusMirrorMark{"\x8B\xBE", "鏡"};

// Match frame.
inline constexpr Text kTurnHeader{"===\x83\x5E\x81\x5B\x83\x93%d===\n", "===ターン%d===\n"};
inline constexpr Text kResultLine{"%s %d VS %s %d\n", "%s %d VS %s %d\n"};
inline constexpr Text kEndLine{"==============\x83\x51\x81\x5B\x83\x80\x8F\x49\x97\xB9===========\n\n", "==============ゲーム終了===========\n\n"};

// Action selection.
inline constexpr Text kNotEnoughRights{"%s\x82\xF0\x8E\x67\x82\xA2\x82\xBD\x82\xA2\x82\xAA\x8D\x73\x93\xAE\x8C\xA0\x82\xAA\x91\xAB\x82\xE8\x82\xC8\x82\xA2\x81\x42\n", "%sを使いたいが行動権が足りない。\n"};
inline constexpr Text kReleasedForRights{"%s\x82\xCD%s\x82\xCC\x88\xDB\x8E\x9D\x82\xF0\x89\xF0\x8F\x9C\x82\xB5\x82\xC4\x8D\x73\x93\xAE\x8C\xA0\x82\xF0\x89\xF1\x95\x9C\n", "%sは%sの維持を解除して行動権を回復\n"};

// Checks before the speed levels run.
inline constexpr Text kPitfallLine{"%s\x82\xCC\x8E\x67\x97\x70\x83\x70\x83\x6C\x83\x8B\x82\xF0\x94\x92\x82\xC9\x95\xCF\x8D\x58\x81\x42\n", "%sの使用パネルを白に変更。\n"};
inline constexpr Text kTaxGainLine{"%s\x82\xCD\x90\xC5\x82\xC5%d\x93\x5F\x82\xCCHP\x82\xF0\x93\xBE\x82\xBD\x81\x42\n", "%sは税で%d点のHPを得た。\n"};
inline constexpr Text kTaxLossLine{"%s\x82\xCD\x90\xC5\x82\xC5%d\x93\x5F\x82\xCCHP\x82\xF0\x8E\xB8\x82\xC1\x82\xBD\x81\x42\n", "%sは税で%d点のHPを失った。\n"};
inline constexpr Text kReflectionLine{"%s\x82\xCC\x94\xBD\x8E\xCB\x82\xAA\x8D\xEC\x93\xAE\n", "%sの反射が作動\n"};
inline constexpr Text kUseLine{"%s\x82\xCD%s\x82\xF0\x8E\x67\x97\x70\x82\xB5\x82\xBD\x81\x42\n", "%sは%sを使用した。\n"};

// Effects of a use.
inline constexpr Text kRemainingRightsLine{"\x8E\x63\x82\xE8\x8D\x73\x93\xAE\x8C\xA0\x82\xCD%d\n", "残り行動権は%d\n"};
inline constexpr Text kNaturalisedLine{"%s\x82\xCC%s\x83\x70\x83\x6C\x83\x8B\x82\xF0\x94\x92\x83\x70\x83\x6C\x83\x8B\x82\xC9\x95\xCF\x82\xA6\x82\xBD\x81\x42\n", "%sの%sパネルを白パネルに変えた。\n"};
inline constexpr Text kNoPanelLine{"%s\x83\x70\x83\x6C\x83\x8B\x82\xAA\x96\xB3\x82\xA2\x81\x42\n", "%sパネルが無い。\n"};
inline constexpr Text kCuredLine{"%d\x93\x5F\x89\xF1\x95\x9C\x82\xB5\x82\xBD\x81\x42\n", "%d点回復した。\n"};
inline constexpr Text kResistedLine{"%s\x82\xCD\x83\x5F\x83\x81\x81\x5B\x83\x57\x82\xC9\x92\xEF\x8D\x52\n", "%sはダメージに抵抗\n"};
inline constexpr Text kDamageLine{"%s\x82\xC9%d\x93\x5F\x82\xCC\x83\x5F\x83\x81\x81\x5B\x83\x57\n", "%sに%d点のダメージ\n"};
inline constexpr Text kHastedLine{"%s\x82\xCC\x8E\xE8\x90\x94\x82\xAA\x91\x9D\x82\xA6\x82\xBD\n", "%sの手数が増えた\n"};
inline constexpr Text kFullyRecoveredLine{"%s\x82\xCD\x91\x53\x89\xF1\x95\x9C\x82\xB5\x82\xBD\n", "%sは全回復した\n"};
inline constexpr Text kConfusedLine{"%s\x82\xCD\x98\x66\x82\xED\x82\xB3\x82\xEA\x82\xBD\x81\x42\n", "%sは惑わされた。\n"};
inline constexpr Text kDispelledLine{"\x90\xE6\x93\xAA\x82\xCC\x88\xDB\x8E\x9D\x83\x58\x83\x4C\x83\x8B\x82\xF0\x89\xF0\x8F\x9C\x82\xB5\x81\x41\x82\xBB\x82\xEA\x82\xF0\x8E\xB8\x82\xED\x82\xB9\x82\xBD\x81\x42\n", "先頭の維持スキルを解除し、それを失わせた。\n"};
inline constexpr Text kNothingKeptLine{"\x83\x58\x83\x4C\x83\x8B\x82\xAA\x88\xDB\x8E\x9D\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xC8\x82\xA9\x82\xC1\x82\xBD\x81\x42\n", "スキルが維持されていなかった。\n"};
inline constexpr Text kDisruptedLine{"%s\x82\xCC\x83\x58\x83\x4C\x83\x8B\x8F\x87\x82\xAA\x94\xBD\x93\x5D\n", "%sのスキル順が反転\n"};
inline constexpr Text kEnvenomedLine{"%s\x82\xCC%s\x82\xC9\x93\xC5\x82\xF0\x97\x5E\x82\xA6\x82\xBD\x81\x42\n", "%sの%sに毒を与えた。\n"};
inline constexpr Text kAcquiredLine{"%s\x82\xCD%s\x82\xF0\x8E\xE6\x93\xBE\x82\xB5\x82\xBD\n", "%sは%sを取得した\n"};
inline constexpr Text kNoOtherPanelLine{"%s\x82\xC5\x82\xC8\x82\xA2\x83\x70\x83\x6C\x83\x8B\x82\xAA\x96\xB3\x82\xA2\n", "%sでないパネルが無い\n"};
inline constexpr Text kConvertedLine{"%s\x83\x70\x83\x6C\x83\x8B\x82\xF0%s\x82\xC9\x95\xCF\x82\xA6\x82\xBD\x81\x42\n", "%sパネルを%sに変えた。\n"};

// After a use and at the end of a turn.
inline constexpr Text kKeptLine{"\x88\xDB\x8E\x9D\x82\xB5\x82\xBD\x81\x42\n", "維持した。\n"};
inline constexpr Text kPoisonLine{"%s\x82\xCD\x93\xC5\x82\xC5%d\x93\x5F\x82\xCCHP\x82\xF0\x8E\xB8\x82\xC1\x82\xBD\x81\x42\n", "%sは毒で%d点のHPを失った。\n"};

// Every entry above, for the test that checks the bytes.
inline constexpr const Text* kAllTexts[] = {
    &kSwordName,
    &kFireName,
    &kWaterName,
    &kEarthName,
    &kWindName,
    &kWhiteName,
    &kRainKey,
    &kAmplifyKey,
    &kDeathKey,
    &kChainKey,
    &kEruptionKey,
    &kNaturalisationKey,
    &kPitfallKey,
    &kTaxKey,
    &kHasteKey,
    &kFullRecoveryKey,
    &kMirrorKey,
    &kRumorKey,
    &kConfuseKey,
    &kDispelKey,
    &kDisruptKey,
    &kEnvenomKey,
    &kStatusName,
    &kStatusHp,
    &kStatusMovesSense,
    &kStatusSkills,
    &kStatusPoisonMark,
    &kStatusRumorMark,
    &kStatusMirrorMark,
    &kTurnHeader,
    &kResultLine,
    &kEndLine,
    &kNotEnoughRights,
    &kReleasedForRights,
    &kPitfallLine,
    &kTaxGainLine,
    &kTaxLossLine,
    &kReflectionLine,
    &kUseLine,
    &kRemainingRightsLine,
    &kNaturalisedLine,
    &kNoPanelLine,
    &kCuredLine,
    &kResistedLine,
    &kDamageLine,
    &kHastedLine,
    &kFullyRecoveredLine,
    &kConfusedLine,
    &kDispelledLine,
    &kNothingKeptLine,
    &kDisruptedLine,
    &kEnvenomedLine,
    &kAcquiredLine,
    &kNoOtherPanelLine,
    &kConvertedLine,
    &kKeptLine,
    &kPoisonLine,
};
// clang-format on

}  // namespace jp
