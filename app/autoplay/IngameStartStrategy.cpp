/*
 * Starts a loaded level from its in-game menu, trying the plain start button before the VIP one.
 * firstVipTap carries the time of the first VIP try across frames.
 */
#include "app/autoplay/IngameStartStrategy.h"

#include "engine/core/SceneObject.h"

namespace app {

bool IngameStartStrategy::Act(BotContext& context) {
  ScreenReader& screen = context.screen;
  // Forgets the first try whenever the VIP button is not shown, so a later customer gets the full
  // idle limit.
  if (!screen.IsShown("adVipButton")) firstVipTap = -1.0f;
  if (const auto start = screen.ReadyTapPoint("startButton")) {
    context.See("the in-game menu with its start button");
    context.finger.Tap(*start);
    return true;
  }
  if (const auto vip = screen.ReadyTapPoint("adVipButton")) {
    // Retries leave this time alone, so the limit runs from the first tap.
    if (firstVipTap < 0.0f) firstVipTap = context.now;
    if (context.now - firstVipTap > context.settings.idleTimeLimit) {
      context.Fail("the VIP customer's rewarded start brought no ad for " +
                   std::to_string(static_cast<int>(context.settings.idleTimeLimit)) + " s");
      return true;
    }
    context.See("a VIP customer");
    context.finger.Tap(*vip);
    context.finger.Wait(VIP_RETRY_SECONDS);
    return true;
  }
  return false;
}

}  // namespace app
