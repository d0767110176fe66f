#include "app/autoplay/NewToolPopupStrategy.h"

#include "engine/core/SceneObject.h"

namespace app {

bool NewToolPopupStrategy::Act(BotContext& context) {
  ScreenReader& screen = context.screen;
  const engine::SceneObject* popup = screen.FindShown("NewItemUnlockPopup");
  if (!popup) {
    popupWasShown = false;
    const auto back = screen.ReadyTapPoint("_backButton");
    if (!back) return false;
    context.See("the toolbox shelf after a new tool");
    context.finger.Tap(*back);
    return true;
  }
  if (!popupWasShown) rewardedTapped = false;
  popupWasShown = true;
  context.See("the new-tool popup");
  if (context.settings.mode == EAutoplayMode::Rewarded && !rewardedTapped) {
    if (const auto getIt = screen.ReadyTapPoint("_getItButton", popup)) {
      rewardedTapped = true;
      context.finger.Tap(*getIt);
      context.finger.Wait(1.0f);  // the ad comes up
    }
    return true;
  }
  if (const auto next = screen.ReadyTapPoint("_tapToContinueButton", popup)) context.finger.Tap(*next);
  return true;
}

}  // namespace app
