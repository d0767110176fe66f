/*
 * Answers the new-tool popup as the bot's mode asks, and taps the shelf's back button when no
 * popup is shown. Act follows the popup across frames in popupWasShown_, so that takeTapped_ can
 * limit the rewarded mode to one take for each showing. TakeEvery and TakeOnce both fall back on
 * Continue.
 */
#include "app/autoplay/NewToolPopupStrategy.h"

#include "engine/core/SceneObject.h"

namespace app {

bool NewToolPopupStrategy::Act(BotContext& context) {
  ScreenReader& screen = context.screen;
  const engine::SceneObject* popup = screen.FindShown(POPUP);
  if (!popup) {
    popupWasShown_ = false;
    const auto back = screen.ReadyTapPoint(SHELF_BACK_BUTTON);
    if (!back) return false;
    context.See("the toolbox shelf after a new tool");
    context.finger.Tap(*back);
    return true;
  }
  // The popup has just come up, so a take tapped on an earlier one no longer counts.
  if (!popupWasShown_) takeTapped_ = false;
  popupWasShown_ = true;
  context.See("the new-tool popup");
  if (mode_ == EAutoplayMode::Hospital) return TakeEvery(context, *popup);
  if (mode_ == EAutoplayMode::Rewarded) return TakeOnce(context, *popup);
  Continue(context, *popup);
  return true;
}

bool NewToolPopupStrategy::TakeEvery(BotContext& context, const engine::SceneObject& popup) {
  if (const auto take = context.screen.ReadyTapPoint(TAKE_BUTTON, &popup)) {
    context.finger.Tap(*take);
    ++taken_;
  } else if (!context.screen.TapPoint(TAKE_BUTTON, &popup)) {
    // No take button to reach: the popup is closed the other way rather than waited on.
    Continue(context, popup);
  }
  return true;
}

bool NewToolPopupStrategy::TakeOnce(BotContext& context, const engine::SceneObject& popup) {
  // The take was already tapped and the popup is still up, so it is closed without a second try.
  if (takeTapped_) {
    Continue(context, popup);
    return true;
  }
  if (const auto take = context.screen.ReadyTapPoint(TAKE_BUTTON, &popup)) {
    takeTapped_ = true;
    context.finger.Tap(*take);
    context.finger.Wait(1.0f);  // the ad comes up
  }
  return true;
}

// Does nothing while the button is not ready; the callers keep the turn either way, so it is tried
// again on a later frame.
void NewToolPopupStrategy::Continue(BotContext& context, const engine::SceneObject& popup) {
  if (const auto next = context.screen.ReadyTapPoint(CONTINUE_BUTTON, &popup)) context.finger.Tap(*next);
}

}  // namespace app
