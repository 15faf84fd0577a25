#include "companion/pages/event_sides.h"

#include <deque>

#include "catalogue/japanese_text.h"

namespace {

// How a line tells whose doing it is.
enum class Actor {
  Named,           // the side it names
  Unnamed,         // the other side than the one it names
  Announces,       // names the user of a use whose effects follow later
  OpensEffects,    // opens the effects of the next use announced
  OfTheUse,        // an effect of the use whose effects are open
  OfTheRelease,    // the side of the release that follows it
};

struct LineActor {
  const jp::Text* line;
  Actor actor;
};

// Every line a turn can hold, with how it tells its side. The pitfall
// names the side whose panels it whitens, and the tax's loss the side that
// pays, both the holder's opponent; "not enough rights" is followed by the
// line of the side that released a skill for them.
constexpr LineActor kLineActors[] = {
    {&jp::kUseLine, Actor::Announces},
    {&jp::kRemainingRightsLine, Actor::OpensEffects},
    {&jp::kDamageLine, Actor::OfTheUse},
    {&jp::kResistedLine, Actor::OfTheUse},
    {&jp::kCuredLine, Actor::OfTheUse},
    {&jp::kHastedLine, Actor::OfTheUse},
    {&jp::kFullyRecoveredLine, Actor::OfTheUse},
    {&jp::kReflectionLine, Actor::Named},
    {&jp::kConfusedLine, Actor::OfTheUse},
    {&jp::kDisruptedLine, Actor::OfTheUse},
    {&jp::kEnvenomedLine, Actor::OfTheUse},
    {&jp::kKeptLine, Actor::OfTheUse},
    {&jp::kNotEnoughRights, Actor::OfTheRelease},
    {&jp::kReleasedForRights, Actor::Named},
    {&jp::kDispelledLine, Actor::OfTheUse},
    {&jp::kNothingKeptLine, Actor::OfTheUse},
    {&jp::kPitfallLine, Actor::Unnamed},
    {&jp::kTaxGainLine, Actor::Named},
    {&jp::kTaxLossLine, Actor::Unnamed},
    {&jp::kPoisonLine, Actor::Named},
    {&jp::kNaturalisedLine, Actor::OfTheUse},
    {&jp::kNoPanelLine, Actor::OfTheUse},
    {&jp::kAcquiredLine, Actor::OfTheUse},
    {&jp::kNoOtherPanelLine, Actor::OfTheUse},
    {&jp::kConvertedLine, Actor::OfTheUse},
};

const LineActor* actorOf(const LogEvent& event) {
  for (const LineActor& entry : kLineActors) {
    if (entry.line == event.pattern) return &entry;
  }
  return nullptr;
}

}  // namespace

std::vector<int> actingSides(const LoggedTurn& turn) {
  const size_t count = turn.events.size();
  std::vector<int> sides(count, -1);
  std::deque<int> announced;  // uses whose effects are still to come
  int user = -1;              // the use whose effects are open
  for (size_t i = 0; i < count; ++i) {
    const LogEvent& event = turn.events[i];
    const LineActor* entry = actorOf(event);
    if (entry == nullptr) continue;
    // Any line but an effect closes the effects of the use before it.
    if (entry->actor != Actor::OfTheUse) user = -1;
    switch (entry->actor) {
      case Actor::Named:
        sides[i] = event.side;
        break;
      case Actor::Unnamed:
        sides[i] = event.side < 0 ? -1 : 1 - event.side;
        break;
      case Actor::Announces:
        // A speed level's uses are announced together: one that follows
        // another line starts a new level, and any use still waiting for
        // its effects will not see them.
        if (i == 0 || turn.events[i - 1].pattern != &jp::kUseLine) announced.clear();
        sides[i] = event.side;
        announced.push_back(event.side);
        break;
      case Actor::OpensEffects:
        if (!announced.empty()) {
          user = announced.front();
          announced.pop_front();
        }
        sides[i] = user;
        break;
      case Actor::OfTheUse:
        sides[i] = user;
        break;
      case Actor::OfTheRelease:
        if (i + 1 < count && turn.events[i + 1].pattern == &jp::kReleasedForRights) {
          sides[i] = turn.events[i + 1].side;
        }
        break;
    }
  }
  return sides;
}
