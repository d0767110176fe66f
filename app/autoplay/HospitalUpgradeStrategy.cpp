/*
 * Buys hospital upgrades one tap at a time. Act lets WaitForPurchase settle the previous tap
 * first, and looks for the next affordable button only when nothing is pending or coming in. The
 * two share pending_ and tappedAt_, which a tap sets and the wait reads.
 */
#include "app/autoplay/HospitalUpgradeStrategy.h"

#include <string>

#include "engine/core/SceneObject.h"

namespace app {

namespace {
constexpr const char* CANVAS = "_upgradeCanvas";
constexpr const char* PLAY = "_loadLevelButton";
}  // namespace

// The play button goes away for as long as a bought piece comes in.
bool HospitalUpgradeStrategy::WaitForPurchase(BotContext& context) {
  const bool pieceComingIn = context.screen.IsShown(CANVAS) && !context.screen.IsShown(PLAY);
  if (pending_ && pieceComingIn) {
    // Counted when the piece appears, not at the tap; clearing pending_ keeps the following frames
    // from counting it again.
    ++bought_;
    pending_ = false;
  } else if (pending_ && context.now - tappedAt_ > CONFIRM_SECONDS) {
    // A tap at 10.0 s is given up on the first frame after 12.0 s.
    pending_ = false;
  }
  if (pieceComingIn) context.See("a bought piece coming into the hospital");
  return pending_ || pieceComingIn;
}

bool HospitalUpgradeStrategy::Act(BotContext& context) {
  if (!context.screen.IsShown(CANVAS)) return false;
  if (WaitForPurchase(context)) return true;
  for (const char* name : BUTTONS) {
    const engine::SceneObject* button = context.screen.FindShown(name);
    if (!button || !context.screen.FindShown(AFFORDABLE_HINT, button)) continue;
    if (!context.screen.TapPoint(name)) continue;  // out of reach: nothing to wait for
    context.See(std::string("the hospital with an affordable upgrade: ") + name);
    if (const auto point = context.screen.ReadyTapPoint(name)) {
      context.finger.Tap(*point);
      pending_ = true;
      tappedAt_ = context.now;
    }
    // Keeps the turn even while the button is not ready yet.
    return true;
  }
  return false;
}

}  // namespace app
