#include "app/autoplay/WinMenuStrategy.h"

#include "engine/core/SceneObject.h"

namespace app {

bool WinMenuStrategy::Act(BotContext& context) {
  const engine::SceneObject* menu = context.screen.FindShown("WinMenu");
  if (!menu) {
    menuWasShown = false;
    return false;
  }
  if (!menuWasShown) rewardedTaps = 0;  // a new level end
  menuWasShown = true;
  context.See("the win menu");
  ScreenReader& screen = context.screen;
  // A stray tap may have opened the cross-promotion's panel over the menu: close it first.
  if (const engine::SceneObject* promotion = screen.FindShown("CrossPromotion");
      promotion && screen.FindShown("Details", promotion)) {
    if (const auto close = screen.ReadyTapPoint("CloseButton", promotion)) context.finger.Tap(*close);
    return true;
  }
  if (const auto claim = screen.ReadyTapPoint("claimRewardButton", menu)) {
    context.finger.Tap(*claim);
    return true;
  }
  if (context.settings.mode == EAutoplayMode::Rewarded && rewardedTaps < REWARDED_TRIES) {
    if (const auto rewarded = screen.ReadyTapPoint("adMoneyRewardButton", menu)) {
      ++rewardedTaps;
      context.finger.Tap(*rewarded);
      context.finger.Wait(1.0f);  // the ad comes up, or does not
    }
    return true;
  }
  if (const auto noThanks = screen.ReadyTapPoint("noThanksButton", menu)) context.finger.Tap(*noThanks);
  return true;
}

}  // namespace app
