#include "companion/logs/log_outcome.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "battle/match.h"

namespace {

// The engine's hit points are 32-bit and every change saturates.
int64_t addClamped32(int64_t value, int64_t change) {
  return std::clamp<int64_t>(value + change, std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max());
}

bool isPattern(const LogEvent& event, const jp::Text& text) { return event.pattern == &text; }

// The lines a selection cycle writes before its hit points are settled:
// the releases of the selection, then the pitfalls and taxes.
bool beforeSettling(const LogEvent& event) {
  return isPattern(event, jp::kNotEnoughRights) || isPattern(event, jp::kReleasedForRights) ||
         isPattern(event, jp::kPitfallLine) || isPattern(event, jp::kTaxGainLine) ||
         isPattern(event, jp::kTaxLossLine);
}

// Follows both sides' hit points and defeat flags through the events of one
// turn, as the engine changes them.
class FlagFollower {
 public:
  FlagFollower(std::array<int64_t, 2> hp, std::array<int64_t, 2> maxHp) : hp_(hp), maxHp_(maxHp) {
    beginCycle();
  }

  void feed(const LogEvent& event) {
    const bool useLine = isPattern(event, jp::kUseLine);
    if (beforeSettling(event)) {
      if (phase_ != Phase::Selection) beginCycle();
    } else if (isPattern(event, jp::kReflectionLine)) {
      if (phase_ == Phase::Levels) beginCycle();
      settleIfDue();
      phase_ = Phase::Reflection;
    } else if (useLine && !lastWasUse_) {
      // A speed level's uses are announced together, then resolve in the
      // same order, each from its line of rights left.
      if (event.side < 0) uncertain_ = true;
      if (event.side >= 0 && used_[event.side]) beginCycle();
      settleIfDue();
      phase_ = Phase::Levels;
      group_.clear();
      nextInGroup_ = 0;
    }
    lastWasUse_ = useLine;
    if (useLine) {
      group_.push_back(event.side);
      if (event.side >= 0) used_[event.side] = true;
      return;
    }
    if (isPattern(event, jp::kRemainingRightsLine)) {
      user_ = nextInGroup_ < group_.size() ? group_[nextInGroup_++] : -1;
      return;
    }
    if (isPattern(event, jp::kCuredLine)) {
      // The line shows what the cure changed, after the cut at the maximum.
      change(user_, event.numbers[0]);
    } else if (isPattern(event, jp::kDamageLine)) {
      change(event.side, -event.numbers[0]);
      if (event.side >= 0 && hp_[event.side] <= 0) flags_[event.side] = true;
    } else if (isPattern(event, jp::kFullyRecoveredLine)) {
      if (event.side < 0) {
        uncertain_ = true;
      } else {
        hp_[event.side] = maxHp_[event.side];
      }
    } else if (isPattern(event, jp::kTaxGainLine)) {
      change(event.side, event.numbers[0]);
    } else if (isPattern(event, jp::kTaxLossLine)) {
      change(event.side, -event.numbers[0]);
    } else if (isPattern(event, jp::kPoisonLine)) {
      settleIfDue();
      change(event.side, -event.numbers[0]);
      if (event.side >= 0 && hp_[event.side] <= 0) flags_[event.side] = true;
    }
  }

  // A cycle begins here that the lines did not show: its hit points are
  // settled at once, as no pitfall or tax line comes before its uses.
  void beginHiddenCycle() {
    beginCycle();
    settleIfDue();
  }

  // A cycle that wrote no use (only its releases, pitfalls and taxes, or
  // nothing) still settled the hit points after them.
  void finish() {
    if (phase_ == Phase::Selection) settleIfDue();
  }

  bool anyFlag() const { return flags_[0] || flags_[1]; }
  bool uncertain() const { return uncertain_; }
  const std::array<bool, 2>& flags() const { return flags_; }
  const std::array<int64_t, 2>& hp() const { return hp_; }

 private:
  enum class Phase { Selection, Reflection, Levels };

  void beginCycle() {
    phase_ = Phase::Selection;
    settleDue_ = true;
    used_ = {false, false};
  }

  // After the pitfalls and taxes: hit points of 0 or below set the flag,
  // and those above the maximum are cut to it.
  void settleIfDue() {
    if (!settleDue_) return;
    settleDue_ = false;
    for (int side = 0; side < 2; ++side) {
      if (hp_[side] <= 0) flags_[side] = true;
      hp_[side] = std::min(hp_[side], maxHp_[side]);
    }
  }

  void change(int side, int64_t amount) {
    if (side < 0) {
      uncertain_ = true;
      return;
    }
    hp_[side] = addClamped32(hp_[side], amount);
  }

  std::array<int64_t, 2> hp_;
  std::array<int64_t, 2> maxHp_;
  std::array<bool, 2> flags_{};
  std::array<bool, 2> used_{};
  Phase phase_ = Phase::Selection;
  bool settleDue_ = true;
  bool lastWasUse_ = false;
  bool uncertain_ = false;
  std::vector<int> group_;  // the sides of the current speed level's uses
  size_t nextInGroup_ = 0;
  int user_ = -1;  // whose use resolves now
};

// The last turn ended with its result line: after turn 50, or because
// poison at its end took a side to 0 or below, which the result line shows.
std::array<bool, 2> poisonDefeats(const LoggedTurn& turn) {
  std::array<bool, 2> poisoned{};
  for (const LogEvent& event : turn.events) {
    if (!isPattern(event, jp::kPoisonLine)) continue;
    if (event.side >= 0) {
      poisoned[event.side] = true;
    } else {
      poisoned = {true, true};
    }
  }
  return {poisoned[0] && turn.hp[0] <= 0, poisoned[1] && turn.hp[1] <= 0};
}

std::array<bool, 2> byFinalHp(const MatchLog& log) {
  return {log.final[0].hp <= 0, log.final[1].hp <= 0};
}

}  // namespace

std::array<bool, 2> defeatsOf(const MatchLog& log) {
  if (log.turns.empty()) return byFinalHp(log);
  const LoggedTurn& last = log.turns.back();
  if (last.hasResult) return poisonDefeats(last);

  const std::array<int64_t, 2> maxHp = {log.opening[0].maxHp, log.opening[1].maxHp};
  const std::array<int64_t, 2> start =
      log.turns.size() >= 2 ? log.turns[log.turns.size() - 2].hp
                            : std::array<int64_t, 2>{log.opening[0].hp, log.opening[1].hp};
  FlagFollower follower(start, maxHp);
  // The state before the last speed level, for a cycle found only at the end.
  std::optional<FlagFollower> beforeLastLevel;
  size_t lastLevel = 0;
  for (size_t i = 0; i < last.events.size(); ++i) {
    const LogEvent& event = last.events[i];
    if (isPattern(event, jp::kUseLine) &&
        (i == 0 || !isPattern(last.events[i - 1], jp::kUseLine))) {
      beforeLastLevel = follower;
      lastLevel = i;
    }
    follower.feed(event);
  }
  follower.finish();
  const std::array<int64_t, 2> finalHp = {log.final[0].hp, log.final[1].hp};
  if (follower.uncertain() || follower.hp() != finalHp) return byFinalHp(log);
  // A log that reached its bound of lines stopped the match without a flag.
  const bool lineBound = log.endLine > static_cast<uint64_t>(kMaxLogLines);
  if (follower.anyFlag() || lineBound) return follower.flags();

  if (beforeLastLevel) {
    FlagFollower replay = *beforeLastLevel;
    replay.beginHiddenCycle();
    for (size_t i = lastLevel; i < last.events.size(); ++i) replay.feed(last.events[i]);
    if (replay.anyFlag()) return replay.flags();
  }
  follower.beginHiddenCycle();
  if (follower.anyFlag()) return follower.flags();
  return byFinalHp(log);
}
