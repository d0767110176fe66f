/*
 * Declines the rate-us popup with its no button, keeping the turn for as long as the popup is
 * shown.
 */
#include "app/autoplay/RateUsStrategy.h"

#include "engine/core/SceneObject.h"

namespace app {

bool RateUsStrategy::Act(BotContext& context) {
  const engine::SceneObject* popup = context.screen.FindShown("rateUsPanel");
  if (!popup) return false;
  context.See("the rate-us popup");
  if (const auto point = context.screen.ReadyTapPoint("rateNoButton", popup)) context.finger.Tap(*point);
  return true;
}

}  // namespace app
